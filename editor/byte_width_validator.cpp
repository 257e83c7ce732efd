// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/byte_width_validator.h"

#include <QLineEdit>

#include "platform/text.h"

namespace orvoca {

// Judges each edit of a line edit by its code page 936 width, comparing it with the limit and with
// before_, which textChanged updates only after an edit has gone through.
ByteWidthValidator::ByteWidthValidator(std::size_t widthLimit, QLineEdit& field)
    : QValidator(&field), widthLimit_(widthLimit), before_(field.text()) {
    field.setValidator(this);
    connect(&field, &QLineEdit::textChanged, this, [this](const QString& text) { before_ = text; });
}

QValidator::State ByteWidthValidator::validate(QString& input, int&) const {
    const std::size_t width = codePage936Width(input.toStdString());
    // With a limit of 10 and a text of 14 bytes, edits to 14 or 12 pass and 15 is refused; once
    // the text is down to 10, 11 is refused too.
    if (width <= widthLimit_ || width <= codePage936Width(before_.toStdString())) return Acceptable;
    return Invalid;
}

}  // namespace orvoca
