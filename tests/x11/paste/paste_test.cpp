// SPDX-License-Identifier: GPL-3.0-or-later
// txt_ as the user meets it: the dispatcher, the desktop clipboard of this process, libcontrol.so
// loaded from the program folder, and a Qt line edit in another process that asks this one for
// the text when the paste keys reach it.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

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
#include "tests/x11/control/harness/x_observer.h"

extern char** environ;

namespace orvoca::test {
namespace {

[[maybe_unused]] auto* const application =
    ::testing::AddGlobalTestEnvironment(new QtTestApplication<QGuiApplication>);

class NoBuiltIns final : public BuiltInRunner {
public:
    void runBuiltIn(const std::string&) override {}
};

// The Qt target program and the lines it reports.
class PasteTarget {
public:
    explicit PasteTarget(const std::string& applicationName) {
        int ends[2];
        if (pipe2(ends, O_CLOEXEC) != 0) throw std::runtime_error("pipe");
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, ends[1], STDOUT_FILENO);
        const char* program = ORVOCA_PASTE_TARGET;
        char* argv[] = {const_cast<char*>(program), const_cast<char*>(applicationName.c_str()),
                        nullptr};
        posix_spawn(&pid_, program, &actions, nullptr, argv, environ);
        posix_spawn_file_actions_destroy(&actions);
        close(ends[1]);
        output_ = ends[0];
    }
    ~PasteTarget() {
        kill(pid_, SIGTERM);
        waitpid(pid_, nullptr, 0);
        close(output_);
    }
    PasteTarget(const PasteTarget&) = delete;
    PasteTarget& operator=(const PasteTarget&) = delete;

    // The text after "kind " of the first line of that kind not yet taken, while this process
    // keeps serving the clipboard; nothing when none came in time.
    std::optional<std::string> next(const std::string& kind) {
        std::optional<std::string> found;
        processEventsUntil(
            [&] {
                read();
                for (auto it = lines_.begin(); it != lines_.end(); ++it) {
                    if (it->rfind(kind + " ", 0) == 0) {
                        found = it->substr(kind.size() + 1);
                        lines_.erase(lines_.begin(), it + 1);
                        return true;
                    }
                }
                return false;
            },
            std::chrono::seconds(10));
        return found;
    }

private:
    void read() {
        for (;;) {
            pollfd p{output_, POLLIN, 0};
            if (poll(&p, 1, 0) <= 0) return;
            char buffer[1024];
            const ssize_t n = ::read(output_, buffer, sizeof buffer);
            if (n <= 0) return;
            pending_.append(buffer, static_cast<std::size_t>(n));
            for (std::size_t end; (end = pending_.find('\n')) != std::string::npos;) {
                lines_.push_back(pending_.substr(0, end));
                pending_.erase(0, end + 1);
            }
        }
    }

    pid_t pid_ = -1;
    int output_ = -1;
    std::string pending_;
    std::vector<std::string> lines_;
};

class PasteText : public ::testing::Test {
protected:
    // Starts the target with that window class and makes it the active window.
    std::unique_ptr<PasteTarget> startTarget(const std::string& applicationName) {
        auto target = std::make_unique<PasteTarget>(applicationName);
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
