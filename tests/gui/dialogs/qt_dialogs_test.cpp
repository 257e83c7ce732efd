// SPDX-License-Identifier: GPL-3.0-or-later
// The dialog service on Qt: the boxes it shows and the answers it gives back.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <functional>
#include <set>

#include "platform/linux/qt/qt_translations.h"
#include "tests/gui/support/window_harness.h"
#include "windows/qt_dialogs.h"

namespace orvoca::test {
namespace {

// Runs the prompt; as soon as its box is up, the reply inspects it and answers.
template <typename Result>
Result answering(const std::function<Result()>& prompt,
                 const std::function<void(QWidget*)>& reply) {
    // Comes first because the timer and the boxes need the Qt application object.
    application();
    QTimer poll;
    // An interval of 0 fires whenever the event loop has nothing else to do. The loop that the
    // modal box runs inside prompt() is what drives it.
    poll.setInterval(0);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (QWidget* modal = QApplication::activeModalWidget()) {
            // Stopped before the reply, since a reply may run the event loop itself, as waiting
            // for an active window does, and the timer would then call it again for the same box.
            poll.stop();
            reply(modal);
        }
    });
    poll.start();
    // Blocks until the box is closed, so the reply has to close it or the test never gets past
    // this call.
    return prompt();
}

// The active modal window arrives as a plain QWidget, hence the cast. Clicking the real button
// ends the box the way a user would.
void press(QWidget* box, QMessageBox::StandardButton which) {
    auto* messageBox = qobject_cast<QMessageBox*>(box);
    ASSERT_NE(messageBox, nullptr);
    messageBox->button(which)->click();
}

TEST(QtDialogsTest, MessageBoxesShowTextTitleButtonsAndIconAndReportTheButtonPressed) {
    QtDialogs dialogs;
    // Pairs the Qt button to press with the program's own answer expected for it, and the
    // requested icon with the one Qt shows. YesNo appears twice so that both of its answers are
    // tried.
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
        // The box is gone once message() returns, so the reply copies its properties out and they
        // are compared afterwards.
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
                // Has to come last in the reply, because it ends the box whose properties are read
                // above.
                press(box, c.pressed);
            });
        EXPECT_EQ(answer, c.answer);
        EXPECT_EQ(text.toStdString(), "方案“甲”创建失败！");
        EXPECT_EQ(title.toStdString(), "标题");
        EXPECT_EQ(icon, c.shownIcon);
        // One button for Ok, three for YesNoCancel, and two for the remaining OkCancel and YesNo.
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
            // Read before setTextValue below replaces the proposal.
            proposed = input->textValue();
            EXPECT_EQ(input->labelText().toStdString(), "请输入新方案的名称：");
            input->setTextValue(QStringLiteral("我的方案"));
            input->accept();
        });
    EXPECT_EQ(proposed.toStdString(), "新方案名称");
    EXPECT_EQ(typed, std::optional<std::string>("我的方案"));

    // The box holds the proposal "x" when it is rejected, and the result must still be nullopt,
    // neither "x" nor an empty string.
    auto cancelled = answering<std::optional<std::string>>(
        [&] { return dialogs.input("提示", "标题", "x"); },
        [](QWidget* box) { qobject_cast<QDialog*>(box)->reject(); });
    EXPECT_EQ(cancelled, std::nullopt);
}

// Uses a set because the order of buttons in a box depends on the platform's style.
std::set<std::string> buttonTexts(QWidget* box) {
    std::set<std::string> texts;
    for (auto* button : box->findChildren<QAbstractButton*>()) {
        // isVisible is false for the children of a hidden window, so this works only while the box
        // is up.
        if (button->isVisible()) texts.insert(button->text().toStdString());
    }
    return texts;
}

TEST(QtDialogsTest, ButtonsReadChineseAndAnUntitledBoxCarriesTheProgramsName) {
    QtDialogs dialogs;
    const struct {
        MessageButtons buttons;
        std::set<std::string> texts;
    } cases[] = {
        {MessageButtons::Ok, {"确定"}},
        {MessageButtons::OkCancel, {"确定", "取消"}},
        {MessageButtons::YesNo, {"是", "否"}},
        {MessageButtons::YesNoCancel, {"是", "否", "取消"}},
    };
    for (const auto& c : cases) {
        std::set<std::string> shown;
        QString title;
        // The answer is ignored here; rejecting merely ends the box once its texts have been
        // collected.
        answering<MessageAnswer>(
            [&] { return dialogs.message("文字", "", c.buttons, MessageIcon::None); },
            [&](QWidget* box) {
                shown = buttonTexts(box);
                // The title passed in is empty, so the name found here was filled in by the dialog
                // service.
                title = box->windowTitle();
                qobject_cast<QDialog*>(box)->reject();
            });
        EXPECT_EQ(shown, c.texts);
        EXPECT_EQ(title.toStdString(), "Orvoca");
    }
    // The input box is built from another Qt class, so its button texts and title are checked
    // separately.
    std::set<std::string> inputButtons;
    QString inputTitle;
    answering<std::optional<std::string>>([&] { return dialogs.input("提示", "", ""); },
                                          [&](QWidget* box) {
                                              inputButtons = buttonTexts(box);
                                              inputTitle = box->windowTitle();
                                              qobject_cast<QDialog*>(box)->reject();
                                          });
    EXPECT_EQ(inputButtons, (std::set<std::string>{"确定", "取消"}));
    EXPECT_EQ(inputTitle.toStdString(), "Orvoca");
}

// A long name without spaces wraps inside the box instead of running past its edge.
TEST(QtDialogsTest, ALongNameWrapsAndIsShownWhole) {
    QtDialogs dialogs;
    // 300 letters without a space offer word wrapping no place to break.
    const std::string name(300, 'a');
    const std::string text = "方案“" + name + "”不存在或该方案可能损坏。";
    QString shown;
    bool fits = false;
    answering<MessageAnswer>(
        [&] { return dialogs.message(text, "", MessageButtons::Ok, MessageIcon::None); },
        [&](QWidget* box) {
            // The object name that Qt itself gives to the text label of a QMessageBox.
            auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
            ASSERT_NE(label, nullptr);
            shown = label->text();
            const QRect screen = box->screen()->availableGeometry();
            // Lays the text out at the label's width with more height than it can need, which
            // yields the size the wrapped text takes. A word that cannot be broken would make this
            // wider than the label.
            const QRect needed = label->fontMetrics().boundingRect(
                QRect(0, 0, label->width(), 100000), Qt::TextWordWrap, label->text());
            // Three conditions: the box fits the screen, no line is wider than the label, and the
            // wrapped lines fit its height.
            fits = box->width() <= screen.width() && needed.width() <= label->width() &&
                   needed.height() <= label->height();
            qobject_cast<QDialog*>(box)->accept();
        });
    EXPECT_TRUE(fits);
    // U+200B is an invisible space at which a line may break. The label may contain some, but
    // without them the text has to equal the original.
    EXPECT_EQ(shown.remove(QChar(0x200B)).toStdString(), text);
}

TEST(QtDialogsTest, ABoxAboveAllStaysOnTopAndComesToTheFront) {
    QtDialogs dialogs;
    // Another window of the program is active when the box comes.
    QWidget other;
    other.show();
    other.activateWindow();
    // If this window never became active, the later check could not show that the box took the
    // front from it.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    for (MessageLayer layer : {MessageLayer::Normal, MessageLayer::AboveAll}) {
        bool onTop = false;
        bool active = false;
        answering<MessageAnswer>(
            [&] {
                return dialogs.message("本系统已经升级，最新版本为 5.6 ，是否立即下载？",
                                       "Orvoca升级提示", MessageButtons::YesNo,
                                       MessageIcon::Question, layer);
            },
            [&](QWidget* box) {
                onTop = box->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
                // Waits up to two seconds, because the window system activates a window some time
                // after it is shown.
                active = QTest::qWaitForWindowActive(box, 2000);
                qobject_cast<QDialog*>(box)->reject();
            });
        // Compares both ways: AboveAll must set the flag and Normal must leave it off.
        EXPECT_EQ(onTop, layer == MessageLayer::AboveAll);
        // Activation is required for AboveAll only; for Normal just the flag is checked.
        if (layer == MessageLayer::AboveAll) {
            EXPECT_TRUE(active);
        }
    }
}

// A short text makes a narrow box; the title bar still holds the whole title beside the window
// manager's icon and buttons.
TEST(QtDialogsTest, ANarrowBoxIsWideEnoughForItsTitle) {
    QtDialogs dialogs;
    // The last pair has an empty title, for which the box carries the program's name instead.
    for (const auto& [text, title] :
         {std::pair{"100，50", "鼠标坐标"}, std::pair{"好", "批处理文件已经保存成功"},
          std::pair{"1", ""}}) {
        int width = 0;
        int titleWidth = 0;
        answering<MessageAnswer>(
            [&] { return dialogs.message(text, title, MessageButtons::Ok, MessageIcon::None); },
            [&](QWidget* box) {
                width = box->width();
                // Measures the title the box really has, not the one passed in, so that the
                // substituted name counts too.
                titleWidth = box->fontMetrics().horizontalAdvance(box->windowTitle());
                qobject_cast<QDialog*>(box)->accept();
            });
        // 160 pixels beyond the title's own width are kept for the icon and the buttons of the
        // title bar.
        EXPECT_GE(width, titleWidth + 160) << title;
    }
}

TEST(QtDialogsTest, QtsOwnTextsAreChineseOnceItsTranslationsAreInstalled) {
    // Without the translations loaded the lookup below would return its English source text.
    ASSERT_TRUE(installChineseQtTranslations(application()));
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel").toStdString(), "取消");
}

// Description and pattern alternate, separated by a bar. Each pair becomes "description
// (pattern)", pairs are joined by two semicolons, and a semicolon inside a pattern turns into a
// space: *.jpg;*.png gives (*.jpg *.png). An empty filter stays empty.
TEST(QtDialogsTest, FiltersInTheDescriptionPatternFormBecomeQtFilters) {
    EXPECT_EQ(qtFileFilter("文本文件|*.txt").toStdString(), "文本文件 (*.txt)");
    EXPECT_EQ(qtFileFilter("文本文件|*.txt|所有文件|*.*").toStdString(),
              "文本文件 (*.txt);;所有文件 (*.*)");
    EXPECT_EQ(qtFileFilter("图片|*.jpg;*.png").toStdString(), "图片 (*.jpg *.png)");
    EXPECT_EQ(qtFileFilter("").toStdString(), "");
}

}  // namespace
}  // namespace orvoca::test
