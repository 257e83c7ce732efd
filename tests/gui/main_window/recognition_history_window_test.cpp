// SPDX-License-Identifier: GPL-3.0-or-later
// 语音控制 → 识别记录: the window lists what was heard newest first, follows phrases heard while
// it is open, and 复制 puts the list on the clipboard as text.

#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QPushButton>
#include <QTreeWidget>

#include "tests/gui/support/modal_windows.h"
#include "tests/gui/support/window_harness.h"

namespace orvoca::test {
namespace {

// Feeds phrases to the recognizer and checks the rows of the history window and the text it
// copies. row() starts at column 1 because the first column is the time, which changes from run to
// run. The window is modal, so the checks run in a second function while the menu entry is still
// waiting.
std::vector<std::string> row(const QTreeWidget& list, int index) {
    std::vector<std::string> cells;
    const QTreeWidgetItem* item = list.topLevelItem(index);
    for (int c = 1; c < list.columnCount(); ++c) cells.push_back(item->text(c).toStdString());
    return cells;
}

TEST(RecognitionHistoryWindow, ListsNewestFirstFollowsNewPhrasesAndCopiesAsText) {
    WindowHarness h;
    h.createScheme("0", "甲", {{"打开", "key_^o"}});
    h.loadChinese("甲");
    h.control.startControl();
    h.recognizer.deliver("打开", PhraseDetails{1.25});
    // Rejected after the first phrase was accepted, so it becomes row 0. It keeps its score, shown
    // as -2.00, but has no scheme, and the reason stands where the command would.
    h.recognizer.reject({"打开", -2.0, "前面没有停顿（quiet before）"});

    QAction* entry =
        menuEntry(h.window.menuBar(), QStringLiteral("语音控制"), QStringLiteral("识别记录"));
    ASSERT_NE(entry, nullptr);
    whileModalIsOpen(
        [&] { entry->trigger(); },
        [&](QWidget& window) {
            EXPECT_EQ(window.windowTitle().toStdString(), "识别记录");
            auto* list = window.findChild<QTreeWidget*>(QStringLiteral("记录列表"));
            ASSERT_NE(list, nullptr);
            ASSERT_EQ(list->topLevelItemCount(), 2);
            EXPECT_EQ(row(*list, 0),
                      (std::vector<std::string>{"打开", "-2.00", "",
                                                "未采用：前面没有停顿（quiet before）"}));
            EXPECT_EQ(row(*list, 1), (std::vector<std::string>{"打开", "1.25", "甲", "key_^o"}));

            h.recognizer.deliver("不在方案里");  // heard while the window is open
            // The open list grows during the delivery itself. Without details the score cell shows
            // a dash.
            ASSERT_EQ(list->topLevelItemCount(), 3);
            EXPECT_EQ(row(*list, 0),
                      (std::vector<std::string>{"不在方案里", "—", "", "方案中没有此语音文字"}));

            window.findChild<QPushButton*>(QStringLiteral("复制"))->click();
        });
    const std::string copied = QGuiApplication::clipboard()->text().toStdString();
    EXPECT_EQ(copied, historyText(h.control.history()));
    // rfind from position 0 can match only at the start, so this tests that the text begins with
    // the header.
    EXPECT_EQ(copied.rfind("时间\t听到的话\t得分\t方案\t执行\n", 0), 0u) << copied;
    EXPECT_NE(copied.find("\t打开\t1.25\t甲\tkey_^o\n"), std::string::npos) << copied;
    // Closed, the window no longer follows the history.
    h.recognizer.deliver("打开");
    // Two phrases before the window opened, one while it was open and this one make four: the
    // history goes on recording without the window.
    EXPECT_EQ(h.control.history().records().size(), 4u);
}

}  // namespace
}  // namespace orvoca::test
