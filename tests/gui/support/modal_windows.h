// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Working inside a modal window while the action that opened it waits in its event loop.

#include <gtest/gtest.h>

#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <functional>

namespace orvoca::test {

// Runs `inside` once the modal window the action opens is up, then closes that window.
// Nests: `inside` may itself open a further modal window this way.
inline void whileModalIsOpen(const std::function<void()>& action,
                             const std::function<void(QWidget&)>& inside) {
    bool done = false;
    QTimer poll;
    poll.setInterval(0);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal == nullptr || done) return;
        done = true;
        inside(*modal);
        modal->close();
    });
    poll.start();
    action();
    poll.stop();
    EXPECT_TRUE(done) << "no modal window opened";
}

}  // namespace orvoca::test
