// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A dispatcher over the journal automation library and recording doubles. The built-in runner
// and the clipboard write into the same journal, so one list shows the order of everything.

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "commands/automation_binding.h"
#include "commands/command_dispatcher.h"
#include "platform/fake/memory_clipboard.h"
#include "platform/fake/queued_step_scheduler.h"
#include "platform/fake/recording_desktop_shell.h"
#include "platform/fake/scripted_dialogs.h"
#include "tests/support/test_program_folder.h"

namespace orvoca::test {

inline void appendToJournal(const std::filesystem::path& journal, const std::string& line) {
    std::ofstream(journal, std::ios::app | std::ios::binary) << line << '\n';
}

class RecordingBuiltInRunner final : public BuiltInRunner {
public:
    explicit RecordingBuiltInRunner(std::filesystem::path journal) : journal_(std::move(journal)) {}
    void runBuiltIn(const std::string& name) override {
        appendToJournal(journal_, "runBuiltIn\t" + name);
        if (name == failingName) throw std::runtime_error("built-in failed");
    }
    std::string failingName = "失败的命令";

private:
    std::filesystem::path journal_;
};

// Records each text put on the clipboard in the journal as "setText\t<text>", and each wait for
// a paste to be served as "waitUntilRead".
class JournalingClipboard final : public Clipboard {
public:
    JournalingClipboard(MemoryClipboard& inner, std::filesystem::path journal)
        : inner_(inner), journal_(std::move(journal)) {}
    std::string text() const override { return inner_.text(); }
    void setText(std::string_view text) override {
        inner_.setText(text);
        appendToJournal(journal_, "setText\t" + std::string(text));
    }
    bool waitUntilRead(std::chrono::milliseconds) override {
        appendToJournal(journal_, "waitUntilRead");
        return true;
    }

private:
    MemoryClipboard& inner_;
    std::filesystem::path journal_;
};

using Journal = std::vector<std::string>;

class DispatcherTest : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("ORVOCA_JOURNAL_MOUSE_X", "300", 1);
        setenv("ORVOCA_JOURNAL_MOUSE_Y", "200", 1);
    }
    void TearDown() override {
        unsetenv("ORVOCA_JOURNAL_MOUSE_X");
        unsetenv("ORVOCA_JOURNAL_MOUSE_Y");
    }

    // Runs the command and every step of its batches. The binding is made at first use, so a
    // test can remove the library before.
    void run(std::string_view commandText) {
        CommandDispatcher& dispatcher = this->dispatcher();
        dispatcher.executeCommand(commandText);
        steps.runAll();
    }
    CommandDispatcher& dispatcher() {
        if (!automation_) automation_ = std::make_unique<AutomationBinding>(folder.path());
        if (!dispatcher_) {
            dispatcher_ = std::make_unique<CommandDispatcher>(
                CommandServices{*automation_, journalingClipboard, shell, hyperlink, builtIns,
                                DataPaths(folder.path()), steps, dialogs, textRoute});
        }
        return *dispatcher_;
    }
    void writeBatch(std::string_view name, std::string_view bytes) const {
        folder.writeFile(std::filesystem::path("bat") / utf8Path(name), bytes);
    }
    Journal journal() const { return folder.journal(); }

    TestProgramFolder folder;
    MemoryClipboard clipboard;
    JournalingClipboard journalingClipboard{clipboard, folder.journalFile()};
    RecordingDesktopShell shell;
    RecordingHyperlink hyperlink;
    RecordingBuiltInRunner builtIns{folder.journalFile()};
    QueuedStepScheduler steps;
    ScriptedDialogs dialogs;
    TextRoute textRoute = TextRoute::Clipboard;

private:
    std::unique_ptr<AutomationBinding> automation_;
    std::unique_ptr<CommandDispatcher> dispatcher_;
};

}  // namespace orvoca::test
