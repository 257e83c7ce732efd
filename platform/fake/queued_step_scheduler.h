// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <deque>

#include "platform/step_scheduler.h"

namespace orvoca {

// Keeps the posted steps until a test runs them, so it can look between two steps.
class QueuedStepScheduler final : public StepScheduler {
public:
    void post(std::function<void()> step) override { steps_.push_back(std::move(step)); }

    // Runs the oldest step; false when none waits.
    bool runOne() {
        if (steps_.empty()) return false;
        auto step = std::move(steps_.front());
        steps_.pop_front();
        step();
        return true;
    }
    // Runs steps, also those posted meanwhile, until none waits; how many ran.
    int runAll() {
        int count = 0;
        while (runOne()) ++count;
        return count;
    }
    std::size_t waiting() const { return steps_.size(); }

private:
    std::deque<std::function<void()>> steps_;
};

}  // namespace orvoca
