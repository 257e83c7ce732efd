// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>

#include "platform/step_scheduler.h"

namespace orvoca {

// Steps as zero-time timers of the thread's Qt event loop, queued behind the waiting events.
class QtStepScheduler final : public StepScheduler {
public:
    void post(std::function<void()> step) override;

private:
    // Owns the timers: destroying it drops the steps that have not run.
    QObject context_;
};

}  // namespace orvoca
