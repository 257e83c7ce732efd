// SPDX-License-Identifier: GPL-3.0-or-later
// Where text mode is chosen, the user is told that Chinese dictation is not usable yet: on the
// main window's 文本模式 and on the wizard's mode page, in the same sentence.

#include <gtest/gtest.h>

#include <QRadioButton>
#include <QTabWidget>

#include "tests/gui/support/window_harness.h"
#include "windows/dictation_notice.h"
#include "windows/setup_wizard.h"

namespace orvoca::test {
namespace {

const QString kNotice = QString::fromUtf8(kChineseDictationNotice);

TEST(ChineseDictationNotice, IsAClearChineseSentenceWhereTextModeIsChosen) {
    // A sentence for the user: Chinese, about Chinese dictation, saying how poor it is.
    EXPECT_TRUE(kNotice.contains(QStringLiteral("中文语音打字")));
    EXPECT_TRUE(kNotice.contains(QStringLiteral("七成汉字识别错误")));
    EXPECT_TRUE(kNotice.endsWith(QStringLiteral("。")));

    WindowHarness h;
    auto* textMode = h.window.findChild<QRadioButton*>(QStringLiteral("文本模式"));
    ASSERT_NE(textMode, nullptr);
    EXPECT_EQ(textMode->toolTip(), kNotice);

    SetupWizard wizard(h.control, h.settings, h.dialogs, {});
    auto* pages = wizard.findChild<QTabWidget*>(QStringLiteral("选择夹1"));
    ASSERT_NE(pages, nullptr);
    QWidget* modePage = nullptr;
    for (int i = 0; i < pages->count(); ++i) {
        if (pages->tabText(i) == QStringLiteral("模式")) modePage = pages->widget(i);
    }
    ASSERT_NE(modePage, nullptr);
    auto* notice = modePage->findChild<QLabel*>(QStringLiteral("中文打字提示"));
    ASSERT_NE(notice, nullptr);
    EXPECT_EQ(notice->text(), kNotice);
    // Beside the choice it is about.
    EXPECT_NE(modePage->findChild<QRadioButton*>(QStringLiteral("文本模式")), nullptr);
}

}  // namespace
}  // namespace orvoca::test
