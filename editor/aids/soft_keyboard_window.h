// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// "软键盘": a picture of a keyboard whose keys append their key text to one field.

#include <QDialog>

class QLineEdit;

namespace orvoca {

class SoftKeyboardWindow final : public QDialog {
    Q_OBJECT
public:
    // Buttons are 按钮1 … 按钮77 in the order of softKeyTable.
    SoftKeyboardWindow(QLineEdit& keyTarget, QWidget* parent);
};

}  // namespace orvoca
