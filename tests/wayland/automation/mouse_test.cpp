// SPDX-License-Identifier: GPL-3.0-or-later
// Clicks relative to the active window reach a native Wayland program at that position.

#include <memory>

#include "tests/wayland/automation/wayland_fixture.h"

namespace orvoca::test {
namespace {

// Two windows side by side: the fixture's, which is active, on the right half of the screen.
class WaylandMouse : public WaylandFixture {
protected:
    void SetUp() override {
        left = std::make_unique<WaylandClient>("左窗口", "orvoca.left");
        ASSERT_TRUE(left->waitUntilActive());
        WaylandFixture::SetUp();
    }
    std::unique_ptr<WaylandClient> left;
};

TEST_F(WaylandMouse, ClicksLandAtThePositionRelativeToTheActiveWindow) {
    AUTOIT_LeftClick(50, 60);
    ASSERT_TRUE(client->waitFor([&] { return client->clicks().size() == 1; }));
    EXPECT_EQ(client->clicks().front(), (WaylandClick{1, 50, 60, "-"}));
    AUTOIT_RightClick(7, 9);
    ASSERT_TRUE(client->waitFor([&] { return client->clicks().size() == 2; }));
    EXPECT_EQ(client->clicks().back(), (WaylandClick{3, 7, 9, "-"}));
    left->waitFor([] { return false; }, std::chrono::milliseconds(100));
    EXPECT_TRUE(left->clicks().empty());
}

TEST_F(WaylandMouse, AHeldModifierIsPartOfTheClick) {
    AUTOIT_Send("{CTRLDOWN}");
    AUTOIT_LeftClick(30, 40);
    AUTOIT_Send("{CTRLUP}");
    ASSERT_TRUE(client->waitFor([&] { return client->clicks().size() == 1; }));
    EXPECT_EQ(client->clicks().front(), (WaylandClick{1, 30, 40, "C"}));
}

}  // namespace
}  // namespace orvoca::test
