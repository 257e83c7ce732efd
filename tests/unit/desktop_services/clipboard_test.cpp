// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>

#include "platform/linux/qt/qt_clipboard.h"

namespace orvoca {
namespace {

// One test: whether a QGuiApplication exists is the state of the whole program.
TEST(QtClipboard, HoldsUtf8TextOnlyWhileAGuiApplicationRuns) {
    QtClipboard clipboard;
    clipboard.setText("没有程序");
    EXPECT_EQ(clipboard.text(), "");

    int argc = 1;
    char name[] = "desktop_services_test";
    char* argv[] = {name, nullptr};
    QGuiApplication app(argc, argv);
    clipboard.setText("粘贴的文字 ,\t^v");
    EXPECT_EQ(clipboard.text(), "粘贴的文字 ,\t^v");
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("粘贴的文字 ,\t^v"));
    clipboard.setText("");
    EXPECT_EQ(clipboard.text(), "");
}

}  // namespace
}  // namespace orvoca
