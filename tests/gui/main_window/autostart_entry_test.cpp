// SPDX-License-Identifier: GPL-3.0-or-later
// The check box "登录时自动启动" in the menu 附加功能.

#include <gtest/gtest.h>

#include "platform/fake/memory_autostart.h"
#include "tests/gui/support/window_harness.h"
#include "windows/autostart_entry.h"

namespace orvoca::test {
namespace {

class AutostartEntryTest : public ::testing::Test {
protected:
    QAction* entry() {
        return menuEntry(h.window.menuBar(), QStringLiteral("附加功能"),
                         QStringLiteral("登录时自动启动"));
    }
    void add() {
        auto* menu = h.window.findChild<QMenu*>(QStringLiteral("附加功能"));
        ASSERT_NE(menu, nullptr);
        addAutostartEntry(*menu, autostart, h.dialogs);
    }
    WindowHarness h;
    MemoryAutostart autostart;
};

TEST_F(AutostartEntryTest, IsOffByDefaultAndTurnsTheAutostartOnAndOff) {
    add();
    ASSERT_NE(entry(), nullptr);
    EXPECT_TRUE(entry()->isCheckable());
    EXPECT_FALSE(entry()->isChecked());
    entry()->trigger();
    EXPECT_TRUE(autostart.enabled);
    EXPECT_TRUE(entry()->isChecked());
    entry()->trigger();
    EXPECT_FALSE(autostart.enabled);
    EXPECT_TRUE(h.dialogs.messages().empty());
}

TEST_F(AutostartEntryTest, ShowsTheStateThatIsAndSaysSoWhenAChangeFails) {
    autostart.enabled = true;
    add();
    EXPECT_TRUE(entry()->isChecked());
    autostart.failing = true;
    entry()->trigger();
    EXPECT_TRUE(autostart.enabled);
    EXPECT_TRUE(entry()->isChecked());
    EXPECT_EQ(h.dialogs.messages(), std::vector<std::string>{"无法取消登录时自动启动。"});
}

}  // namespace
}  // namespace orvoca::test
