// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/linux/qt/qt_step_scheduler.h"

#include <QTimer>

namespace orvoca {

// Defers each step to the event loop, so post returns before its step runs.
void QtStepScheduler::post(std::function<void()> step) {
    QTimer::singleShot(0, &context_, std::move(step));
}

}  // namespace orvoca
