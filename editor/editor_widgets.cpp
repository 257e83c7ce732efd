// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/editor_widgets.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "platform/linux/qt/qt_text.h"

namespace orvoca {

std::string fieldText(const QLineEdit* field) {
    return field->text().toStdString();
}

QPushButton* addButton(QWidget* parent, const char* objectName, const char* caption) {
    auto* button = new QPushButton(QString::fromUtf8(caption), parent);
    button->setObjectName(QString::fromUtf8(objectName));
    // Enter in a field must not press a button of the window.
    button->setAutoDefault(false);
    return button;
}

QLineEdit* addField(QWidget* parent, const char* objectName) {
    auto* field = new QLineEdit(parent);
    field->setObjectName(QString::fromUtf8(objectName));
    return field;
}

QLabel* addLabel(QWidget* parent, const char* objectName, const char* caption) {
    auto* label = new QLabel(QString::fromUtf8(caption), parent);
    label->setObjectName(QString::fromUtf8(objectName));
    return label;
}

QRadioButton* addRadio(QWidget* parent, const char* objectName, const char* caption) {
    auto* button = new QRadioButton(QString::fromUtf8(caption), parent);
    button->setObjectName(QString::fromUtf8(objectName));
    return button;
}

QComboBox* addNameList(QWidget* parent, const char* objectName,
                       const std::vector<std::string_view>& names) {
    auto* list = new QComboBox(parent);
    list->setObjectName(QString::fromUtf8(objectName));
    for (std::string_view name : names) list->addItem(q(name));
    // Adding the first item to an empty box makes it current, so the choice has to be cleared
    // after the loop.
    list->setCurrentIndex(-1);
    return list;
}

std::vector<QWidget*> windowAndOpeners(QWidget* window) {
    std::vector<QWidget*> windows;
    // window() jumps from the parent to the top-level window around it, so panels in between are
    // skipped: a dialog whose parent is a panel of a main window gives the dialog, then the main
    // window. The walk ends at a window without a parent, and a null argument gives an empty list.
    for (QWidget* w = window; w != nullptr;
         w = w->parentWidget() == nullptr ? nullptr : w->parentWidget()->window()) {
        windows.push_back(w);
    }
    return windows;
}

}  // namespace orvoca
