// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Schemes that follow the active program: the core with its real scheme store and the build's
// automation library, the scheme 终端 bound to the class Gnome-terminal, the scheme 办公 loaded and
// control started. The test gives the watch of the active window (X11's, or the one that asks the
// library on Wayland) and the programs.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/core_assembly.h"
#include "platform/active_window_watch.h"
#include "platform/fake/fake_recognizer.h"
#include "platform/fake/memory_clipboard.h"
#include "platform/fake/memory_settings.h"
#include "platform/fake/queued_step_scheduler.h"
#include "platform/fake/recording_desktop_shell.h"
#include "platform/fake/scripted_dialogs.h"
#include "schemes/program_bindings.h"
#include "tests/support/qt_test_application.h"
#include "tests/support/recording_voice_control_view.h"
#include "tests/support/test_program_folder.h"

namespace orvoca::test {

class FollowRig : public ::testing::Test {
protected:
    class NoBuiltIns final : public BuiltInRunner {
    public:
        void runBuiltIn(const std::string&) override {}
    };
    // A program folder whose automation library is the real one of the build.
    struct RealLibraryFolder {
        RealLibraryFolder() {
            folder.removeAutomationLibrary();
            std::filesystem::create_symlink(
                std::filesystem::path(std::getenv("ORVOCA_PROGRAM_DIR")) / "libcontrol.so",
                folder.path() / "libcontrol.so");
        }
        TestProgramFolder folder;
    };

    // Lets the core follow the watch and sets up the schemes.
    void startFollowing(ActiveWindowWatch& watch) {
        watched_ = &watch;
        watch.setChangeHandler([this](const std::string& c) { core.followActiveWindow(c); });
        makeScheme("终端", {{"复制", "key_^+c"}, {"清屏", "key_^l"}});
        ASSERT_TRUE(writeProgramBindings(parts.paths, "0", {{"Gnome-terminal", "终端"}}));
        makeScheme("办公", {{"复制", "key_^c"}});
        ASSERT_TRUE(parts.store.openScheme(parts.paths.schemeFile("0", "办公")));
        core.setCurrentSchemeName("办公");
        core.startControl();
        ASSERT_TRUE(core.state().started);
    }
    void TearDown() override {
        if (watched_ != nullptr) watched_->setChangeHandler(nullptr);
    }

    void makeScheme(const std::string& name, const std::vector<CommandEntry>& entries) {
        ASSERT_TRUE(parts.store.createScheme("0", name));
        SchemeStore other(parts.paths);
        ASSERT_TRUE(other.openScheme(parts.paths.schemeFile("0", name)));
        for (const auto& e : entries) ASSERT_TRUE(other.appendEntry(e.voiceText, e.commandText));
    }
    // The core follows a program whose scheme is that one ("" for none).
    bool followed(const std::string& scheme) {
        return processEventsUntil([&] { return core.programSchemeName() == scheme; },
                                  std::chrono::seconds(10));
    }
    bool hears(const std::string& phrase) const {
        const auto& list = recognizer.phraseLists.back();
        return std::find(list.begin(), list.end(), phrase) != list.end();
    }

    RealLibraryFolder library;
    MemoryClipboard clipboard;
    RecordingDesktopShell shell;
    RecordingHyperlink hyperlink;
    MemorySettings settings;
    QueuedStepScheduler steps;
    ScriptedDialogs dialogs;
    CoreAssembly parts{library.folder.path(),
                       {clipboard, shell, hyperlink, settings, steps, dialogs},
                       [](const AutomationBinding&) { return std::make_unique<NoBuiltIns>(); }};
    RecordingVoiceControlView view;
    FakeRecognizer recognizer;
    VoiceControl core{parts.services(recognizer, view)};

private:
    ActiveWindowWatch* watched_ = nullptr;
};

}  // namespace orvoca::test
