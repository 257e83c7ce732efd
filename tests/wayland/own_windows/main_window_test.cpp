// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/gui/support/window_harness.h"
#include "tests/wayland/own_windows/own_windows_fixture.h"

namespace orvoca::test {
namespace {

using MainWindowOnWayland = OwnWindowsFixture;

TEST_F(MainWindowOnWayland, ShowsAsTheActiveWindowAndComesBackFromTheTray) {
    WindowHarness h;
    // The program names its window once a scheme is loaded; here it gets a name of its own.
    const std::string title = "语音控制 主窗口";
    h.window.setWindowTitle(QString::fromStdString(title));
    h.window.show();
    EXPECT_TRUE(processEventsUntil([&] { return automation.winGetActiveTitle() == title; }))
        << "active: " << automation.winGetActiveTitle();
    h.window.hide();
    EXPECT_TRUE(processEventsUntil([&] { return automation.winGetActiveTitle() != title; }));
    h.window.restoreWindow();
    EXPECT_TRUE(processEventsUntil([&] { return automation.winGetActiveTitle() == title; }))
        << "active: " << automation.winGetActiveTitle();
}

}  // namespace
}  // namespace orvoca::test
