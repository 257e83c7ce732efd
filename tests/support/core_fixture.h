// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The core with its real scheme store and command dispatcher on a temporary program folder
// (journal automation library); recognizer and view are recording doubles sharing one log.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "commands/builtin_runner.h"
#include "core/core_assembly.h"
#include "platform/fake/fake_recognizer.h"
#include "platform/fake/memory_clipboard.h"
#include "platform/fake/memory_settings.h"
#include "platform/fake/queued_step_scheduler.h"
#include "platform/fake/recording_desktop_shell.h"
#include "platform/fake/scripted_dialogs.h"
#include "schemes/scheme_store.h"
#include "tests/support/recording_voice_control_view.h"
#include "tests/support/test_program_folder.h"

namespace orvoca::test {

// Built-in commands only show up in the log: "builtIn <name>".
class LoggingBuiltIns final : public BuiltInRunner {
public:
    explicit LoggingBuiltIns(std::vector<std::string>& log) : log_(log) {}
    void runBuiltIn(const std::string& name) override { log_.push_back("builtIn " + name); }

private:
    std::vector<std::string>& log_;
};

using Entries = std::vector<std::pair<std::string, std::string>>;

// The stop sequence as the view and recognizer see it.
inline const std::vector<std::string> kStopLog{"recognizer stopRecognition", "controlState 未开始",
                                               "blinkTimer 0", "trayIcon Normal"};

// Everything the core needs but its recognizer: the program's own wiring of a real store and
// dispatcher on a temporary program folder, recording doubles for the rest.
struct CoreRig {
    VoiceControlServices services(SpeechRecognizer& recognizer) {
        return parts.services(recognizer, view);
    }

    TestProgramFolder folder;
    MemoryClipboard clipboard;
    RecordingDesktopShell shell;
    RecordingHyperlink hyperlink;
    RecordingVoiceControlView view;
    MemorySettings settings;
    QueuedStepScheduler steps;
    ScriptedDialogs dialogs;
    CoreAssembly parts{
        folder.path(),
        {clipboard, shell, hyperlink, settings, steps, dialogs},
        [this](const AutomationBinding&) { return std::make_unique<LoggingBuiltIns>(view.log); }};
    SchemeStore& store = parts.store;
};

class CoreFixture : public CoreRig {
public:
    CoreFixture() {
        recognizer.observer = [this](const std::string& call) {
            view.log.push_back("recognizer " + call);
        };
    }

    // Creates and opens a scheme of the current language and makes it the current scheme.
    void loadScheme(const Entries& entries, const std::string& name = "测试方案") {
        const std::string code = languageCode(core.language());
        ASSERT_TRUE(store.createScheme(code, name));
        ASSERT_TRUE(store.openScheme(store.paths().schemeFile(code, name)));
        for (const auto& [voiceText, commandText] : entries) {
            ASSERT_TRUE(store.appendEntry(voiceText, commandText));
        }
        core.setCurrentSchemeName(name);
    }

    // Forgets what was shown, started, typed and run so far.
    void clearRecords() {
        view.log.clear();
        view.messages.clear();
        recognizer.calls.clear();
        recognizer.phraseLists.clear();
        folder.clearJournal();
    }

    // The log since the last call (or clearRecords).
    std::vector<std::string> takeLog() { return std::exchange(view.log, {}); }

    FakeRecognizer recognizer;
    VoiceControl core{services(recognizer)};
};

inline const char* modeName(OperatingMode mode) {
    switch (mode) {
        case OperatingMode::CommandMode:
            return "CommandMode";
        case OperatingMode::TextMode:
            return "TextMode";
        case OperatingMode::MixedMode:
            return "MixedMode";
    }
    return "?";
}

inline constexpr OperatingMode kAllModes[] = {OperatingMode::CommandMode, OperatingMode::TextMode,
                                              OperatingMode::MixedMode};

}  // namespace orvoca::test
