// SPDX-License-Identifier: GPL-3.0-or-later
// The window functions on native Wayland windows: the active window's title and class, and
// what the functions do to windows found by their title.

#include <cstdio>
#include <memory>
#include <string>

#include "automation/wayland/wlroots/sway_ipc.h"
#include "tests/wayland/automation/wayland_fixture.h"

namespace orvoca::test {
namespace {

std::string activeTitle() {
    char buffer[256];
    AUTOIT_WinGetActiveTitle(buffer);
    return buffer;
}
std::string activeClass() {
    char buffer[256];
    AUTOIT_WinGetActiveClass(buffer);
    return buffer;
}

// Whether sway keeps the window of this title in its scratchpad (minimised).
bool inScratchpad(const std::string& title) {
    const auto sway = automation::SwayIpc::fromEnvironment();
    const auto tree = sway ? sway->tree() : std::nullopt;
    if (!tree) return false;
    for (const auto& w : tree->windows)
        if (w.title == title) return w.inScratchpad;
    return false;
}

// A first window, then the fixture's, which is active.
class WaylandWindows : public WaylandFixture {
protected:
    void SetUp() override {
        first = std::make_unique<WaylandClient>(kFirst, "orvoca.first");
        ASSERT_TRUE(first->waitUntilActive());
        WaylandFixture::SetUp();
    }
    std::string title() const override { return kSecond; }

    static constexpr const char* kFirst = "甲窗口 first";
    static constexpr const char* kSecond = "乙窗口 second";
    std::unique_ptr<WaylandClient> first;
};

TEST_F(WaylandWindows, TheActiveWindowGivesItsTitleAndClass) {
    EXPECT_EQ(activeTitle(), kSecond);
    EXPECT_EQ(activeClass(), "orvoca.test-client");
    AUTOIT_WinShow(kFirst, "");  // activates it
    ASSERT_TRUE(first->waitUntilActive());
    EXPECT_EQ(activeTitle(), kFirst);
    EXPECT_EQ(activeClass(), "orvoca.first");
}

TEST_F(WaylandWindows, MaximiseMinimiseShowAndCloseReachTheWindowOfTheTitle) {
    AUTOIT_WinMaximize(kFirst, "");
    EXPECT_TRUE(first->waitFor([&] { return first->state() == "fullscreen"; })) << first->state();

    AUTOIT_WinMinimize(kSecond, "");
    EXPECT_TRUE(client->waitFor([] { return inScratchpad(kSecond); }));
    AUTOIT_WinShow(kSecond, "");
    EXPECT_TRUE(client->waitFor([] { return !inScratchpad(kSecond); }));
    EXPECT_TRUE(client->waitUntilActive());

    AUTOIT_WinClose(kFirst, "");
    EXPECT_TRUE(first->waitFor([&] { return first->closeRequests() == 1; }));
    EXPECT_EQ(client->closeRequests(), 0);

    AUTOIT_WinHide(kFirst, "");
    EXPECT_TRUE(first->waitFor([] { return inScratchpad(kFirst); }));
    AUTOIT_WinMinimizeAll();
    EXPECT_TRUE(client->waitFor([] { return inScratchpad(kSecond); }));
}

TEST_F(WaylandWindows, TitlesThatNameNoWindowChangeNothing) {
    AUTOIT_WinMinimize("no such window", "");
    AUTOIT_WinClose("", "");
    AUTOIT_WinClose("乙窗口", "");  // a part of a title is no title
    client->waitFor([] { return false; }, std::chrono::milliseconds(200));
    EXPECT_EQ(client->closeRequests(), 0);
    EXPECT_FALSE(inScratchpad(kSecond));
    EXPECT_EQ(activeTitle(), kSecond);
}

TEST_F(WaylandWindows, TheDebugLineNamesTheRouteAndWhatItLacks) {
    const std::string command =
        "env ORVOCA_AUTOMATION_DEBUG=1 " ORVOCA_ACTIVE_TITLE_PRINTER " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string output;
    char buffer[512];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
        output.append(buffer, n);
    pclose(pipe);
    // The routes tried before it are not available here; their lines come first.
    const std::string chosen =
        std::string(
            "orvoca automation: back end wlroots chosen; it lacks caps lock, input "
            "block\n") +
        kSecond + "\n";
    ASSERT_GE(output.size(), chosen.size()) << output;
    EXPECT_EQ(output.substr(output.size() - chosen.size()), chosen) << output;
}

}  // namespace
}  // namespace orvoca::test
