// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/entry_field_widgets.h"

#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>

#include "editor/editor_widgets.h"
#include "platform/linux/qt/qt_text.h"

namespace orvoca {

// Moves command inputs between the Qt widgets and a plain EntryFields value. read() takes every
// widget at once, whatever page is showing, so the pointers must be set before it runs; batchName
// alone may be null. show() goes the other way but touches only the widgets of the given kind,
// leaving what was typed for the others.
EntryFields EntryFieldWidgets::read() const {
    EntryFields fields;
    fields.file = fieldText(file);
    fields.web = fieldText(web);
    fields.keys = fieldText(keys);
    fields.leftButton = leftButton->isChecked();
    fields.rightButton = rightButton->isChecked();
    fields.x = fieldText(x);
    fields.y = fieldText(y);
    fields.paste = fieldText(paste);
    fields.builtIn = builtIn->currentText().toStdString();
    if (batchName != nullptr) fields.batchName = fieldText(batchName);
    return fields;
}

void EntryFieldWidgets::show(CommandType type, const EntryFields& fields) const {
    switch (type) {
        case CommandType::OpenFile:
            file->setText(q(fields.file));
            break;
        case CommandType::BrowseWeb:
            web->setText(q(fields.web));
            break;
        case CommandType::SimulateKeyboard:
            keys->setText(q(fields.keys));
            break;
        case CommandType::SimulateMouse:
            // Neither may be chosen: exclusive buttons cannot both be cleared while exclusive.
            for (QRadioButton* button : {leftButton, rightButton}) button->setAutoExclusive(false);
            leftButton->setChecked(fields.leftButton);
            rightButton->setChecked(fields.rightButton);
            for (QRadioButton* button : {leftButton, rightButton}) button->setAutoExclusive(true);
            x->setText(q(fields.x));
            y->setText(q(fields.y));
            break;
        case CommandType::PasteText:
            paste->setText(q(fields.paste));
            break;
        case CommandType::BuiltIn:
            // A name the list does not hold shows as none, so saving cannot store another one.
            builtIn->setCurrentIndex(builtIn->findText(q(fields.builtIn)));
            break;
        case CommandType::Batch:
            if (batchName != nullptr) batchName->setText(q(fields.batchName));
            break;
        case CommandType::Unrecognised:
            break;
    }
}

void EntryFieldWidgets::clearCoordinates() const {
    x->clear();
    y->clear();
}

}  // namespace orvoca
