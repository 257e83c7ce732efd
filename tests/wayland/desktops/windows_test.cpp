// SPDX-License-Identifier: GPL-3.0-or-later
// Window commands on KWin and GNOME Shell act on native Wayland windows by their whole title;
// where the desktop cannot do a thing, the call does nothing and says so once.

#include <chrono>
#include <thread>

#include "tests/wayland/desktops/desktop_fixture.h"

namespace orvoca::test {
namespace {

using namespace std::chrono_literals;

using DesktopWindows = DesktopFixture;

// How many lines of text hold part.
std::size_t count(const std::string& text, const std::string& part) {
    std::size_t n = 0;
    for (std::size_t begin = 0; begin < text.size();) {
        const std::size_t end = std::min(text.find('\n', begin), text.size());
        if (text.substr(begin, end - begin).find(part) != std::string::npos) ++n;
        begin = end + 1;
    }
    return n;
}

TEST_F(DesktopWindows, TheActiveWindowsTitleAndClassAreItsTitleAndAppId) {
    if (!knowsWindows()) GTEST_SKIP() << "mutter alone tells no window";
    EXPECT_EQ(activeTitle(), title());
    EXPECT_EQ(activeClass(), kAppId);
}

TEST_F(DesktopWindows, MaximiseMinimiseAndMaximiseAgainBringsTheWindowBack) {
    if (!knowsWindows()) GTEST_SKIP() << "mutter alone tells no window";
    AUTOIT_WinMaximize(title().c_str(), "");
    EXPECT_TRUE(client->waitFor([&] { return client->state() == "maximized"; }));
    AUTOIT_WinMinimize(title().c_str(), "");
    EXPECT_TRUE(client->waitFor([&] { return !client->active(); }));
    EXPECT_NE(activeTitle(), title());
    AUTOIT_WinMaximize(title().c_str(), "");
    EXPECT_TRUE(client->waitUntilActive());
    EXPECT_EQ(activeTitle(), title());
}

TEST_F(DesktopWindows, CloseAsksTheWindowWithThatWholeTitleOnly) {
    if (!knowsWindows()) GTEST_SKIP() << "mutter alone tells no window";
    AUTOIT_WinClose("测试窗口", "");  // a part of the title names no window
    AUTOIT_WinClose("", "");
    std::this_thread::sleep_for(300ms);
    client->waitFor([] { return false; }, 0ms);
    EXPECT_EQ(client->closeRequests(), 0);
    AUTOIT_WinClose(title().c_str(), "");
    EXPECT_TRUE(client->waitFor([&] { return client->closeRequests() == 1; }));
}

TEST_F(DesktopWindows, MinimizeAllLeavesNoWindowActive) {
    if (!knowsWindows()) GTEST_SKIP() << "mutter alone tells no window";
    WaylandClient second("第二个窗口", kAppId);
    ASSERT_TRUE(second.waitUntilActive());
    AUTOIT_WinMinimizeAll();
    EXPECT_TRUE(second.waitFor([&] { return !second.active(); }));
    EXPECT_TRUE(client->waitFor([&] { return !client->active(); }));
    EXPECT_EQ(activeTitle(), "");
}

TEST_F(DesktopWindows, WithoutAShellMutterDoesNothingToWindowsAndSaysSoOnce) {
    if (knowsWindows()) GTEST_SKIP() << "this desktop tells its windows";
    const std::string said = standardErrorOf([&] {
        AUTOIT_WinClose(title().c_str(), "");
        AUTOIT_WinMinimize(title().c_str(), "");
        EXPECT_EQ(activeTitle(), "");
    });
    EXPECT_EQ(count(said, "windows@orvoca"), 1u) << said;
    std::this_thread::sleep_for(300ms);
    client->waitFor([] { return false; }, 0ms);
    EXPECT_EQ(client->closeRequests(), 0);
    EXPECT_TRUE(client->active());
}

TEST_F(DesktopWindows, WhatNoWaylandDesktopAllowsDoesNothingAndIsSaidOnce) {
    const std::string said = standardErrorOf([&] {
        for (int i = 0; i < 2; ++i) {
            AUTOIT_BlockInput(1);
            AUTOIT_BlockInput(0);
            AUTOIT_WinHide(title().c_str(), "");
            AUTOIT_WinShow(title().c_str(), "");
        }
    });
    EXPECT_EQ(count(said, "block"), 1u) << said;
    EXPECT_EQ(count(said, "hid"), 1u) << said;
    EXPECT_TRUE(client->active());
    EXPECT_EQ(typed("still"), "still");  // the keyboard was never blocked
}

TEST_F(DesktopWindows, CapsLockIsSetOutrightWhereTheDesktopTellsItsState) {
    if (compositor() == "kwin") {
        const std::string said = standardErrorOf([] { AUTOIT_SetCapslockState(1); });
        EXPECT_NE(said.find("Caps Lock"), std::string::npos) << said;
        return;
    }
    const auto capsPresses = [&] {
        const auto& e = client->keyEvents();
        return std::count_if(e.begin(), e.end(), [](const std::string& s) {
            return s.rfind("press Caps_Lock", 0) == 0;
        });
    };
    client->clear();
    AUTOIT_SetCapslockState(1);
    ASSERT_TRUE(client->waitFor([&] { return capsPresses() == 1; }));
    AUTOIT_SetCapslockState(1);    // already on
    EXPECT_EQ(typed("ab"), "ab");  // letters type as written while the lock is on
    // Typing with the lock on lets it go around the letters and turns it on again; a call right
    // after must find it on.
    client->clear();
    AUTOIT_Send("ef");
    AUTOIT_SetCapslockState(0);
    EXPECT_TRUE(client->waitFor([&] { return capsPresses() == 3 && client->text() == "ef"; }))
        << capsPresses() << " Caps Lock presses, typed " << client->text();
    EXPECT_EQ(typed("cd"), "cd");
}

}  // namespace
}  // namespace orvoca::test
