// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

#include "automation/control.h"
#include "tests/support/x11/client_window.h"
#include "tests/support/x11/x_observer.h"

extern char** environ;

namespace orvoca::test {
namespace {

const std::string kMainDisplay = std::getenv("DISPLAY") != nullptr ? std::getenv("DISPLAY") : "";
// Where the library looks once its server is gone. The stopped server's own number can be
// taken at once by a server of another test running beside this one, which the library would
// then reach.
const char* const kGoneDisplay = ":4095";

void callEveryFunction(int& x, int& y, std::string& title) {
    AUTOIT_Send("abc{ENTER}中");
    x = AUTOIT_MouseGetPosX();
    y = AUTOIT_MouseGetPosY();
    AUTOIT_LeftClick(10, 10);
    AUTOIT_RightClick(10, 10);
    AUTOIT_SetCapslockState(1);
    AUTOIT_BlockInput(1);
    AUTOIT_BlockInput(0);
    AUTOIT_WinMinimizeAll();
    AUTOIT_WinMaximize("x", "");
    AUTOIT_WinMinimize("x", "");
    AUTOIT_WinClose("x", "");
    AUTOIT_WinHide("x", "");
    AUTOIT_WinShow("x", "");
    char buffer[256];
    std::strcpy(buffer, "stale");
    AUTOIT_WinGetActiveTitle(buffer);
    title = buffer;
}

// Runs first, before any call has opened the connection.
TEST(Connection, WithoutADisplayEveryCallDoesNothing) {
    unsetenv("DISPLAY");
    int x = -1, y = -1;
    std::string title;
    callEveryFunction(x, y, title);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 0);
    EXPECT_EQ(title, "");
    setenv("DISPLAY", kMainDisplay.c_str(), 1);
}

// A second server that the test can take away.
class DisposableServer {
public:
    DisposableServer() {
        int ends[2];
        if (pipe2(ends, O_CLOEXEC) != 0) throw std::runtime_error("pipe");
        // The server inherits a copy that is not closed on exec; its number goes on the command
        // line.
        const int serverEnd = fcntl(ends[1], F_DUPFD, 10);
        const std::string fd = std::to_string(serverEnd);
        const char* argv[] = {"Xvfb", "-displayfd", fd.c_str(), "-nolisten",
                              "tcp",  "-noreset",   nullptr};
        posix_spawnp(&pid_, "Xvfb", nullptr, nullptr, const_cast<char**>(argv), environ);
        close(serverEnd);
        close(ends[1]);
        // Xvfb writes its display number and then a line break once it accepts connections;
        // the pipe stays open until both came.
        std::string number;
        char c = 0;
        while (read(ends[0], &c, 1) == 1 && c != '\n') number += c;
        close(ends[0]);
        if (c != '\n') throw std::runtime_error("no Xvfb");
        display_ = ":" + number;
    }
    ~DisposableServer() { stop(); }
    const std::string& display() const { return display_; }
    void stop() {
        if (pid_ < 0) return;
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
        pid_ = -1;
    }

private:
    pid_t pid_ = -1;
    std::string display_;
};

TEST(Connection, SurvivesTheServerGoingAwayAndConnectsAgain) {
    {
        DisposableServer server;
        setenv("DISPLAY", server.display().c_str(), 1);
        XObserver(/* second server */).warpPointer({70, 80});
        EXPECT_EQ(AUTOIT_MouseGetPosX(), 70);  // connected to the second server
        server.stop();
        setenv("DISPLAY", kGoneDisplay, 1);
        int x = -1, y = -1;
        std::string title;
        callEveryFunction(x, y, title);  // the process lives on
        EXPECT_EQ(x, 0);
        EXPECT_EQ(title, "");
    }
    {
        // Lost in the middle of a call: far more different characters than there are spare
        // keycodes keep the call lending keycodes for a second or more, and the server goes
        // while it does.
        std::string text = "{CTRLDOWN}";
        for (char32_t c = 0x4E00; c < 0x4E00 + 300; ++c) {
            text += static_cast<char>(0xE0 | (c >> 12));
            text += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            text += static_cast<char>(0x80 | (c & 0x3F));
        }
        DisposableServer server;
        setenv("DISPLAY", server.display().c_str(), 1);
        std::thread typing([&] { AUTOIT_Send(text.c_str()); });
        ASSERT_TRUE(waitUntil([&] {
            const auto map = XObserver(/* second server */).keyboardMapping();
            return std::any_of(map.begin(), map.end(),
                               [](KeySym k) { return k >= 0x1004E00 && k <= 0x100FFFF; });
        }));
        server.stop();
        typing.join();
        setenv("DISPLAY", kGoneDisplay, 1);
        EXPECT_EQ(AUTOIT_MouseGetPosX(), 0);
    }
    setenv("DISPLAY", kMainDisplay.c_str(), 1);
    ClientWindow client("重新连接");
    XObserver observer;
    ASSERT_TRUE(observer.activate(client.window()));
    AUTOIT_Send("back");
    EXPECT_EQ(client.waitForText("back"), "back");
    EXPECT_TRUE(observer.pressedKeycodes().empty());
}

}  // namespace
}  // namespace orvoca::test
