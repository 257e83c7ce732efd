// SPDX-License-Identifier: GPL-3.0-or-later
// The dialog service on Qt: the boxes it shows and the answers it gives back.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QTimer>
#include <functional>

#include "shell/qt_dialogs.h"
#include "tests/gui/support/shell_harness.h"

namespace orvoca::test {
namespace {

// Runs the prompt; as soon as its box is up, the reply inspects it and answers.
template <typename Result>
Result answering(const std::function<Result()>& prompt,
                 const std::function<void(QWidget*)>& reply) {
    application();
    QTimer poll;
    poll.setInterval(0);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (QWidget* modal = QApplication::activeModalWidget()) {
            poll.stop();
            reply(modal);
        }
    });
    poll.start();
    return prompt();
}

void press(QWidget* box, QMessageBox::StandardButton which) {
    auto* messageBox = qobject_cast<QMessageBox*>(box);
    ASSERT_NE(messageBox, nullptr);
    messageBox->button(which)->click();
}

TEST(QtDialogsTest, MessageBoxesShowTextTitleButtonsAndIconAndReportTheButtonPressed) {
    QtDialogs dialogs;
    struct Case {
        MessageButtons buttons;
        MessageIcon icon;
        QMessageBox::StandardButton pressed;
        MessageAnswer answer;
        QMessageBox::Icon shownIcon;
    };
    for (const Case& c :
         {Case{MessageButtons::Ok, MessageIcon::None, QMessageBox::Ok, MessageAnswer::Ok,
               QMessageBox::NoIcon},
          Case{MessageButtons::OkCancel, MessageIcon::Warning, QMessageBox::Cancel,
               MessageAnswer::Cancel, QMessageBox::Warning},
          Case{MessageButtons::YesNo, MessageIcon::Question, QMessageBox::No, MessageAnswer::No,
               QMessageBox::Question},
          Case{MessageButtons::YesNo, MessageIcon::Critical, QMessageBox::Yes, MessageAnswer::Yes,
               QMessageBox::Critical},
          Case{MessageButtons::YesNoCancel, MessageIcon::Question, QMessageBox::Cancel,
               MessageAnswer::Cancel, QMessageBox::Question}}) {
        QString text, title;
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        int buttonCount = 0;
        auto answer = answering<MessageAnswer>(
            [&] { return dialogs.message("方案“甲”创建失败！", "标题", c.buttons, c.icon); },
            [&](QWidget* box) {
                auto* m = qobject_cast<QMessageBox*>(box);
                text = m->text();
                title = m->windowTitle();
                icon = m->icon();
                buttonCount = static_cast<int>(m->buttons().size());
                press(box, c.pressed);
            });
        EXPECT_EQ(answer, c.answer);
        EXPECT_EQ(text.toStdString(), "方案“甲”创建失败！");
        EXPECT_EQ(title.toStdString(), "标题");
        EXPECT_EQ(icon, c.shownIcon);
        const int expectedButtons = c.buttons == MessageButtons::Ok            ? 1
                                    : c.buttons == MessageButtons::YesNoCancel ? 3
                                                                               : 2;
        EXPECT_EQ(buttonCount, expectedButtons);
    }
}

TEST(QtDialogsTest, TheInputBoxProposesItsTextAndCancelGivesNothing) {
    QtDialogs dialogs;
    QString proposed;
    auto typed = answering<std::optional<std::string>>(
        [&] { return dialogs.input("请输入新方案的名称：", "新建方案", "新方案名称"); },
        [&](QWidget* box) {
            auto* input = qobject_cast<QInputDialog*>(box);
            ASSERT_NE(input, nullptr);
            proposed = input->textValue();
            EXPECT_EQ(input->labelText().toStdString(), "请输入新方案的名称：");
            input->setTextValue(QStringLiteral("我的方案"));
            input->accept();
        });
    EXPECT_EQ(proposed.toStdString(), "新方案名称");
    EXPECT_EQ(typed, std::optional<std::string>("我的方案"));

    auto cancelled = answering<std::optional<std::string>>(
        [&] { return dialogs.input("提示", "标题", "x"); },
        [](QWidget* box) { qobject_cast<QDialog*>(box)->reject(); });
    EXPECT_EQ(cancelled, std::nullopt);
}

TEST(QtDialogsTest, FiltersInTheDescriptionPatternFormBecomeQtFilters) {
    EXPECT_EQ(qtFileFilter("文本文件|*.txt").toStdString(), "文本文件 (*.txt)");
    EXPECT_EQ(qtFileFilter("文本文件|*.txt|所有文件|*.*").toStdString(),
              "文本文件 (*.txt);;所有文件 (*.*)");
    EXPECT_EQ(qtFileFilter("图片|*.jpg;*.png").toStdString(), "图片 (*.jpg *.png)");
    EXPECT_EQ(qtFileFilter("").toStdString(), "");
}

}  // namespace
}  // namespace orvoca::test
