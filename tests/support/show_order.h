// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Records the order in which the watched windows are shown, by object name.

#include <QEvent>
#include <QObject>
#include <string>
#include <vector>

namespace orvoca::test {

class ShowOrder : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show) shown.push_back(watched->objectName().toStdString());
        return false;
    }
    std::vector<std::string> shown;
};

}  // namespace orvoca::test
