// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The input widgets of the command kinds, as both editors hold them, read into and filled from
// EntryFields.

#include "editor/entry_fields.h"

class QComboBox;
class QLineEdit;
class QRadioButton;

namespace orvoca {

struct EntryFieldWidgets {
    QLineEdit* file = nullptr;
    QLineEdit* web = nullptr;
    QLineEdit* keys = nullptr;
    QRadioButton* leftButton = nullptr;
    QRadioButton* rightButton = nullptr;
    QLineEdit* x = nullptr;
    QLineEdit* y = nullptr;
    QLineEdit* paste = nullptr;
    QComboBox* builtIn = nullptr;
    QLineEdit* batchName = nullptr;  // the scheme editor's batch page only

    EntryFields read() const;
    // Fills the widgets of that kind only.
    void show(CommandType type, const EntryFields& fields) const;
    void clearCoordinates() const;
};

}  // namespace orvoca
