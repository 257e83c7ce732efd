// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Widgets of a window by their control name, as the GUI tests drive them.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QLineEdit>
#include <QString>
#include <QWidget>
#include <string>

namespace orvoca::test {

template <typename W>
W* child(const QWidget& window, const char* name) {
    auto* widget = window.findChild<W*>(QString::fromUtf8(name));
    EXPECT_NE(widget, nullptr) << name;
    return widget;
}

inline void setField(const QWidget& window, const char* name, const std::string& text) {
    child<QLineEdit>(window, name)->setText(QString::fromStdString(text));
}

inline std::string field(const QWidget& window, const char* name) {
    return child<QLineEdit>(window, name)->text().toStdString();
}

// A click as the button's own action; also reaches buttons on tab pages not shown.
inline void press(const QWidget& window, const char* name) {
    child<QAbstractButton>(window, name)->click();
}

}  // namespace orvoca::test
