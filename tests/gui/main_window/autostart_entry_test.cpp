// SPDX-License-Identifier: GPL-3.0-or-later
// The check box "登录时自动启动" in the menu 附加功能.

#include <gtest/gtest.h>

#include <QMenu>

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
    WindowHarness h;
};

TEST_F(AutostartEntryTest, IsOffByDefaultAndTurnsTheAutostartOnAndOff) {
    ASSERT_NE(entry(), nullptr);
    EXPECT_TRUE(entry()->isCheckable());
    EXPECT_FALSE(entry()->isChecked());
    entry()->trigger();
    EXPECT_TRUE(h.autostart.enabled);
    EXPECT_TRUE(entry()->isChecked());
    entry()->trigger();
    EXPECT_FALSE(h.autostart.enabled);
    EXPECT_TRUE(h.dialogs.messages().empty());
}

// An autostart already on when the entry is made: the main window's is made with the window.
TEST_F(AutostartEntryTest, ShowsTheStateThatIsAndSaysSoWhenAChangeFails) {
    MemoryAutostart autostart;
    autostart.enabled = true;
    QMenu menu;
    addAutostartEntry(menu, autostart, h.dialogs);
    QAction* entry = menu.actions().back();
    EXPECT_TRUE(entry->isChecked());
    autostart.failing = true;
    entry->trigger();
    EXPECT_TRUE(autostart.enabled);
    EXPECT_TRUE(entry->isChecked());
    EXPECT_EQ(h.dialogs.messages(), std::vector<std::string>{"无法取消登录时自动启动。"});
}

}  // namespace
}  // namespace orvoca::test
