// SPDX-License-Identifier: GPL-3.0-or-later
// txt_ as the user meets it: the dispatcher, the desktop clipboard of this process, libcontrol.so
// loaded from the program folder, and a Qt line edit in another process that asks this one for
// the text when the paste keys reach it.

#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>

#include <QGuiApplication>
#include <cstdlib>
#include <string>
#include <vector>

#include "commands/automation_binding.h"
#include "commands/command_dispatcher.h"
#include "platform/fake/queued_step_scheduler.h"
#include "platform/fake/recording_desktop_shell.h"
#include "platform/fake/scripted_dialogs.h"
#include "platform/linux/qt/qt_clipboard.h"
#include "tests/support/qt_test_application.h"
#include "tests/support/x11/x_observer.h"
#include "tests/x11/paste/target_process.h"

extern char** environ;

namespace orvoca::test {
namespace {

[[maybe_unused]] auto* const application =
    ::testing::AddGlobalTestEnvironment(new QtTestApplication<QGuiApplication>);

class NoBuiltIns final : public BuiltInRunner {
public:
    void runBuiltIn(const std::string&) override {}
};

class PasteText : public ::testing::Test {
protected:
    // Starts the target with that window class and makes it the active window.
    std::unique_ptr<TargetProcess> startTarget(const std::string& applicationName) {
        auto target = std::make_unique<TargetProcess>(applicationName);
        const auto window = target->next("ready");
        if (!window || !observer.activate(std::stoul(*window))) return nullptr;
        return target;
    }
    void run(const std::string& commandText) { dispatcher.executeCommand(commandText); }

    const std::filesystem::path programFolder{std::getenv("ORVOCA_PROGRAM_DIR")};
    AutomationBinding automation{programFolder};
    QtClipboard clipboard;
    RecordingDesktopShell shell;
    RecordingHyperlink hyperlink;
    NoBuiltIns builtIns;
    QueuedStepScheduler steps;
    ScriptedDialogs dialogs;
    CommandDispatcher dispatcher{CommandServices{automation, clipboard, shell, hyperlink, builtIns,
                                                 DataPaths(programFolder), steps, dialogs}};
    XObserver observer;
};

// Keys typed on lent keycodes by a program that ends at once reach a Qt window, which answers the
// library's ping once it has handled them.
TEST_F(PasteText, CharactersTypedJustBeforeAProgramEndsReachAQtWindow) {
    const auto target = startTarget("pastetarget");
    ASSERT_TRUE(target);
    const char* program = ORVOCA_TYPE_AND_EXIT;
    std::string text = "你好世界";
    char* argv[] = {const_cast<char*>(program), text.data(), nullptr};
    pid_t pid = -1;
    ASSERT_EQ(posix_spawn(&pid, program, nullptr, nullptr, argv, environ), 0);
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    std::optional<std::string> shown;
    while ((shown = target->next("text")) && *shown != text) {
    }
    EXPECT_EQ(shown, text);
}

TEST_F(PasteText, TheLineEditGetsTheNewTextAndTheClipboardKeepsTheOld) {
    const auto target = startTarget("pastetarget");
    ASSERT_TRUE(target);
    clipboard.setText("旧的文字");
    run("txt_新的文字 abc");
    EXPECT_EQ(target->next("key"), "Ctrl+V");
    EXPECT_EQ(target->next("text"), "新的文字 abc");
    EXPECT_EQ(clipboard.text(), "旧的文字");
}

TEST_F(PasteText, TerminalsGetTheirOwnPasteKeys) {
    {
        const auto terminal = startTarget("gnome-terminal");  // window class Gnome-terminal
        ASSERT_TRUE(terminal);
        run("txt_ls");
        EXPECT_EQ(terminal->next("key"), "Ctrl+Shift+V");
    }
    const auto xterm = startTarget("xterm");  // Xterm: pastes the primary selection
    ASSERT_TRUE(xterm);
    clipboard.setSelectionText("旧的选择");
    run("txt_选择的文字");
    EXPECT_EQ(xterm->next("key"), "Shift+Ins");
    EXPECT_EQ(xterm->next("selection"), "选择的文字");
    EXPECT_EQ(clipboard.selectionText(), "旧的选择");
}

}  // namespace
}  // namespace orvoca::test
