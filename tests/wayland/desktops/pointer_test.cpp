// SPDX-License-Identifier: GPL-3.0-or-later
// Clicks land at positions relative to the active window's frame, as on X11.

#include <chrono>
#include <thread>

#include "tests/wayland/desktops/desktop_fixture.h"

namespace orvoca::test {
namespace {

class DesktopPointer : public DesktopFixture {
protected:
    void SetUp() override {
        if (!knowsWindows())
            GTEST_SKIP() << "mutter alone tells no window's place: clicks are on the screen";
        DesktopFixture::SetUp();
        // On GNOME Shell a click in the first moments of a new Qt window is lost now and then
        // (the window has the pointer's enter but not the button); no event tells when it
        // takes clicks, and a window a user clicks in by voice has been there longer.
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
    }

    // Where a click at (x, y) of the frame lands in the client's own coordinates.
    WaylandClick expected(unsigned button, int x, int y, const char* modifiers = "-") const {
        return {button, x - client->frameLeft(), y - client->frameTop(), modifiers};
    }
};

TEST_F(DesktopPointer, LeftAndRightClicksLandRelativeToTheActiveWindow) {
    AUTOIT_LeftClick(60, 80);
    AUTOIT_RightClick(160, 130);
    ASSERT_TRUE(client->waitFor([&] { return client->clicks().size() == 2; }));
    EXPECT_EQ(client->clicks()[0], expected(1, 60, 80));
    EXPECT_EQ(client->clicks()[1], expected(3, 160, 130));
}

TEST_F(DesktopPointer, CtrlHeldByAnEarlierCallMakesACtrlClick) {
    AUTOIT_Send("{CTRLDOWN}");
    AUTOIT_LeftClick(70, 90);
    AUTOIT_Send("{CTRLUP}");
    ASSERT_TRUE(client->waitFor([&] { return !client->clicks().empty(); }));
    EXPECT_EQ(client->clicks()[0], expected(1, 70, 90, "C"));
}

TEST_F(DesktopPointer, ThePointerPositionIsReadRelativeToTheActiveWindow) {
    AUTOIT_LeftClick(55, 66);
    ASSERT_TRUE(client->waitFor([&] { return !client->clicks().empty(); }));
    EXPECT_EQ(AUTOIT_MouseGetPosX(), 55);
    EXPECT_EQ(AUTOIT_MouseGetPosY(), 66);
}

}  // namespace
}  // namespace orvoca::test
