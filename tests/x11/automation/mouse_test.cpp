// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/x11/automation/client_fixture.h"

namespace orvoca::test {
namespace {

using Mouse = ClientFixture;

TEST_F(Mouse, ClicksAtPositionsRelativeToTheActiveWindowsFrame) {
    const auto w = client->window();
    // Clicks count from the frame's corner but the client reports its own coordinates, so both
    // corners are needed to turn one into the other.
    const ScreenPoint frame = observer.frameCorner(w);
    const ScreenPoint inner = observer.clientCorner(w);
    // The window manager's frame puts the client below and right of the corner clicks count from.
    ASSERT_GT(inner.y, frame.y);
    // The third entry lies one pixel inside the client area whatever the frame's size, so it must
    // arrive at (1, 1).
    const struct {
        int x, y;
        unsigned button;
    } clicks[] = {{50, 60, 1}, {200, 150, 3}, {inner.x - frame.x + 1, inner.y - frame.y + 1, 1}};
    for (const auto& c : clicks) {
        client->clear();
        if (c.button == 1) {
            AUTOIT_LeftClick(c.x, c.y);
        } else {
            AUTOIT_RightClick(c.x, c.y);
        }
        // Adding the frame corner gives the screen point, and taking off the client corner gives
        // the client's point. With the frame at (100, 100) and the client at (101, 120), a click
        // at (50, 60) should arrive at (49, 40).
        const Click expected{c.button, frame.x + c.x - inner.x, frame.y + c.y - inner.y};
        // Stops the test when no click came, since front() on an empty list is undefined.
        ASSERT_TRUE(client->waitFor([&] { return !client->buttons().empty(); }))
            << c.x << "," << c.y;
        EXPECT_EQ(client->buttons().front(), expected);
    }
}

TEST_F(Mouse, ReportsThePointerRelativeToTheActiveWindowsFrame) {
    const ScreenPoint frame = observer.frameCorner(client->window());
    observer.warpPointer({frame.x + 33, frame.y + 44});
    EXPECT_EQ(AUTOIT_MouseGetPosX(), 33);
    EXPECT_EQ(AUTOIT_MouseGetPosY(), 44);
    // A recorded position clicks where it was recorded.
    AUTOIT_LeftClick(AUTOIT_MouseGetPosX() + 10, AUTOIT_MouseGetPosY());
    EXPECT_TRUE(waitUntil([&] {
        const ScreenPoint p = observer.pointer();
        return p.x == frame.x + 43 && p.y == frame.y + 44;
    }));
}

TEST_F(Mouse, WithoutAnActiveWindowCountsFromTheScreen) {
    AUTOIT_WinMinimize(title().c_str(), "");
    // Positions count from the screen only once no window is active, so the minimising has to take
    // effect first.
    ASSERT_TRUE(waitUntil([&] { return observer.activeWindow() == kNoWindow; }));
    observer.warpPointer({321, 234});
    EXPECT_EQ(AUTOIT_MouseGetPosX(), 321);
    EXPECT_EQ(AUTOIT_MouseGetPosY(), 234);
    AUTOIT_RightClick(400, 500);
    EXPECT_TRUE(waitUntil([&] {
        const ScreenPoint p = observer.pointer();
        return p.x == 400 && p.y == 500;
    }));
}

}  // namespace
}  // namespace orvoca::test
