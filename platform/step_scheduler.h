// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>

namespace orvoca {

// Runs work later on the interface thread, after the events already waiting (input, painting),
// so that long work done in steps leaves the interface responsive.
class StepScheduler {
public:
    virtual ~StepScheduler() = default;
    // Steps run in the order they were posted; those still waiting when the scheduler is
    // destroyed never run.
    virtual void post(std::function<void()> step) = 0;
};

}  // namespace orvoca
