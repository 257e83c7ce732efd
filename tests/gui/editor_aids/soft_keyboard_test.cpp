// SPDX-License-Identifier: GPL-3.0-or-later
// "软键盘": clicks append key texts at the end of the field it was opened for, and only there.

#include <QLabel>
#include <QStyle>
#include <QStyleOptionButton>

#include "editor/aids/soft_key_table.h"
#include "platform/linux/qt/qt_text.h"
#include "platform/widget_names.h"
#include "tests/gui/editor_aids/aids_fixture.h"

namespace ui = orvoca::widget_names::soft_keyboard;

namespace orvoca::test {
namespace {

using SoftKeyboardTest = AidsFixture;

// Works the soft keyboard with mouse clicks and reads the outcome from the two key fields of the
// fixture. The handler is set up with whenModal before openSoftKeyboard is called; during that
// call it clicks keys and closes the keyboard, and the field is compared afterwards. clickKeys
// bundles these steps and finds keys by caption, where an unknown caption fails the test and gives
// null. The table test looks buttons up by their numbered names instead.
QPushButton* keyWithCaption(QWidget& keyboard, const QString& caption) {
    for (auto* b : keyboard.findChildren<QPushButton*>())
        if (b->text() == caption) return b;
    ADD_FAILURE() << caption.toStdString();
    return nullptr;
}

// Opens the keyboard for target, clicks the keys with these captions and closes it.
void clickKeys(EditorAids& aids, QWidget& owner, QLineEdit& target,
               const std::vector<QString>& captions) {
    whenModal("软键盘", [captions](QWidget& keyboard) {
        for (const auto& caption : captions)
            if (auto* b = keyWithCaption(keyboard, caption)) QTest::mouseClick(b, Qt::LeftButton);
        keyboard.close();
    });
    aids.openSoftKeyboard(&owner, target);
}

TEST_F(SoftKeyboardTest, EachOfTheSeventySevenKeysAppendsItsTextAtItsPlace) {
    whenModal("软键盘", [this](QWidget& keyboard) {
        EXPECT_EQ(keyboard.height(), 271);
        EXPECT_EQ(child<QLabel>(keyboard, ui::kHint)->text(), q("未列出的，请在键盘上自行输入"));
        int number = 0;
        for (const auto& key : softKeyTable) {
            // Names count from 1 in table order. The number advances before a missing button is
            // skipped, so later keys keep their names.
            const auto name = QStringLiteral("按钮%1").arg(++number).toStdString();
            auto* b = child<QPushButton>(keyboard, name.c_str());
            if (b == nullptr) continue;
            EXPECT_EQ(b->text(), q(std::string(key.caption)));
            EXPECT_EQ(b->geometry(), QRect(key.left, key.top, key.width, key.height));
            QStyleOptionButton option;
            option.initFrom(b);
            const int room =
                b->style()->subElementRect(QStyle::SE_PushButtonContents, &option, b).width();
            // The whole caption, a pixel clear of the frame on either side.
            EXPECT_LE(b->fontMetrics().horizontalAdvance(b->text()) + 2, room) << key.caption;
            // Emptied before each click, so that the comparison sees this key's text alone.
            schemeKeys.clear();
            QTest::mouseClick(b, Qt::LeftButton);
            EXPECT_EQ(schemeKeys.text(), q(std::string(key.text))) << key.caption;
        }
        keyboard.close();
    });
    aids.openSoftKeyboard(&owner, schemeKeys);
}

TEST_F(SoftKeyboardTest, ComposesAtTheEndWhereverTheCaretIsAndKeepsWhatTheFieldHeld) {
    clickKeys(aids, owner, schemeKeys, {QStringLiteral("Ctrl+")});
    schemeKeys.end(false);
    QTest::keyClicks(&schemeKeys, QStringLiteral("c"));
    schemeKeys.setCursorPosition(0);
    // Selects "^c", which typing would replace. The next key must still be appended, giving
    // ^c{ENTER}.
    schemeKeys.setSelection(0, 2);
    clickKeys(aids, owner, schemeKeys, {q("回车键")});
    EXPECT_EQ(schemeKeys.text(), QStringLiteral("^c{ENTER}"));

    clickKeys(aids, owner, schemeKeys,
              {q("按住Ctrl"), q("放开Ctrl"), q("Alt+小键盘数字"), QStringLiteral("+")});
    EXPECT_EQ(schemeKeys.text(), QStringLiteral("^c{ENTER}{CTRLDOWN}{CTRLUP}{ASC 123}{+}"));
}

TEST_F(SoftKeyboardTest, TheTwoFieldsNeverReceiveEachOthersKeys) {
    schemeKeys.setText(QStringLiteral("a"));
    batchKeys.setText(QStringLiteral("b"));
    // Opened for the second field first and the first one after it, so a keyboard that kept its
    // earlier target would write into the wrong field.
    clickKeys(aids, owner, batchKeys, {QStringLiteral("Esc")});
    clickKeys(aids, owner, schemeKeys, {QStringLiteral("F1")});
    EXPECT_EQ(schemeKeys.text(), QStringLiteral("a{F1}"));
    EXPECT_EQ(batchKeys.text(), QStringLiteral("b{ESC}"));
}

}  // namespace
}  // namespace orvoca::test
