// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A QCoreApplication for the whole test program and a bounded wait on its event loop.

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <functional>

namespace orvoca::test {

inline void ensureCoreApplication() {
    static int argc = 1;
    static char name[] = "orvoca-test";
    static char* argv[] = {name, nullptr};
    static QCoreApplication* app = new QCoreApplication(argc, argv);
    (void)app;
}

// Runs the event loop until the condition holds or the time is up; returns the condition.
inline bool processEventsUntil(const std::function<bool()>& condition, int timeoutMs = 5000) {
    QDeadlineTimer deadline(timeoutMs);
    while (!condition()) {
        if (deadline.hasExpired()) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return true;
}

// Runs the event loop for a while, for tests that check that something does not happen.
inline void processEventsFor(int milliseconds) {
    QDeadlineTimer deadline(milliseconds);
    while (!deadline.hasExpired()) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

}  // namespace orvoca::test
