// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/aids/soft_keyboard_window.h"

#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionButton>

#include "editor/aids/soft_key_table.h"
#include "platform/linux/qt/qt_text.h"
#include "platform/widget_names.h"

namespace ui = orvoca::widget_names::soft_keyboard;

namespace orvoca {
namespace {

// The keys keep their fixed sizes: a caption wider than the room its key leaves gets a smaller
// font, down to a size that can still be read.
void fitCaption(QPushButton& button) {
    constexpr qreal kSmallestPoints = 5.0;
    QStyleOptionButton option;
    option.initFrom(&button);
    // A pixel clear of the frame on either side.
    const int room =
        button.style()->subElementRect(QStyle::SE_PushButtonContents, &option, &button).width() - 2;
    QFont font = button.font();
    while (QFontMetrics(font).horizontalAdvance(button.text()) > room &&
           font.pointSizeF() - 0.5 >= kSmallestPoints)
        font.setPointSizeF(font.pointSizeF() - 0.5);
    button.setFont(font);
}

}  // namespace

SoftKeyboardWindow::SoftKeyboardWindow(QLineEdit& keyTarget, QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("软键盘"));
    setModal(true);
    setFixedSize(592, 271);
    int number = 0;
    for (const auto& key : softKeyTable) {
        auto* button = new QPushButton(q(key.caption), this);
        button->setObjectName(QStringLiteral("按钮%1").arg(++number));
        button->setGeometry(key.left, key.top, key.width, key.height);
        button->setAutoDefault(false);
        button->setFocusPolicy(Qt::NoFocus);
        fitCaption(*button);
        const QString text = q(key.text);
        // Always at the end, wherever the field's caret or selection is.
        connect(button, &QPushButton::clicked, this,
                [&keyTarget, text] { keyTarget.setText(keyTarget.text() + text); });
    }
    auto* hint = new QLabel(QStringLiteral("未列出的，请在键盘上自行输入"), this);
    hint->setObjectName(q(ui::kHint));
    hint->setGeometry(412, 240, 173, 24);
}

}  // namespace orvoca
