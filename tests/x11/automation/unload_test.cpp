// SPDX-License-Identifier: GPL-3.0-or-later
// A program that types and ends at once: the library gives its lent keycodes back as it unloads,
// and the client must still find the characters when it gets round to the key events.

#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>

#include <string>

#include "tests/support/x11/client_window.h"
#include "tests/support/x11/x_observer.h"

extern char** environ;

namespace orvoca::test {
namespace {

// Runs the program that types the keys and exits; its exit code.
int typeAndExit(const std::string& keys) {
    const char* program = ORVOCA_TYPE_AND_EXIT;
    char* argv[] = {const_cast<char*>(program), const_cast<char*>(keys.c_str()), nullptr};
    pid_t pid = -1;
    if (posix_spawn(&pid, program, nullptr, nullptr, argv, environ) != 0) return -1;
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Clients that take pings are waited for until they answer; those that take none, for a while.
// A busy client is slow to get round to its key events.
TEST(LibraryUnload, CharactersTypedJustBeforeTheProgramEndsArrive) {
    using Pings = ClientWindow::Pings;
    const struct {
        const char* title;
        std::chrono::milliseconds busy;
        Pings pings;
    } clients[] = {
        {"应答的窗口", std::chrono::milliseconds(0), Pings::Answered},
        {"忙碌应答的窗口", std::chrono::milliseconds(300), Pings::Answered},
        {"不应答的窗口", std::chrono::milliseconds(0), Pings::NotTaken},
    };
    XObserver observer;
    for (const auto& c : clients) {
        ClientWindow client(c.title, c.busy, c.pings);
        ASSERT_TRUE(observer.activate(client.window())) << c.title;
        // A first key, as any client has seen before: Xlib loads its map at the first one.
        ASSERT_EQ(typeAndExit("`"), 0);
        ASSERT_EQ(client.waitForText("`"), "`") << c.title;
        for (const std::string text : {"你好世界", "再见ж"}) {
            client.clear();
            ASSERT_EQ(typeAndExit(text), 0);
            EXPECT_EQ(client.waitForText(text), text) << c.title;
        }
    }
}

}  // namespace
}  // namespace orvoca::test
