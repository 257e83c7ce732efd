// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Acts once on the modal dialog of a given object name while the code under test runs its
// exec(): as soon as `ready` says so, or once `patienceMs` have passed, so that a test waiting in
// vain still ends (its assertions then tell what was missing).

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QString>
#include <QTimer>
#include <functional>
#include <utility>

namespace orvoca::test {

class ModalDialogWatch {
public:
    ModalDialogWatch(QString name, std::function<bool(QDialog&)> ready,
                     std::function<void(QDialog&)> act, int patienceMs, int periodMs = 20) {
        waited_.start();
        QObject::connect(&poll_, &QTimer::timeout, [=, this] {
            auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (dialog == nullptr || dialog->objectName() != name) return;
            if (!ready(*dialog) && waited_.elapsed() < patienceMs) return;
            poll_.stop();
            act(*dialog);
        });
        poll_.start(periodMs);
    }

private:
    QTimer poll_;
    QElapsedTimer waited_;
};

}  // namespace orvoca::test
