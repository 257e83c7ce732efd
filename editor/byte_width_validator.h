// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// An edit box limit counted in code page 936 bytes (a Chinese character takes two), which a
// QLineEdit's maximum length in characters cannot express.

#include <QValidator>
#include <cstddef>

class QLineEdit;

namespace orvoca {

class ByteWidthValidator final : public QValidator {
    Q_OBJECT
public:
    // Installs itself on the field.
    ByteWidthValidator(std::size_t widthLimit, QLineEdit& field);
    // Typing may not go past the limit. A text the program put there wider than the limit may
    // still be shortened, so the user can bring it down to the limit.
    State validate(QString& input, int& position) const override;

private:
    std::size_t widthLimit_;
    // The field's text before the edit being validated (the field already shows the edit).
    QString before_;
};

}  // namespace orvoca
