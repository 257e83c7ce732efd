// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// An active window for tests: the test makes a window of some class active.

#include <string>

#include "platform/active_window_watch.h"

namespace orvoca {

class ScriptedActiveWindow final : public ActiveWindowWatch {
public:
    std::string activeClass() override { return active_; }
    void setChangeHandler(ChangeHandler handler) override { handler_ = std::move(handler); }

    void activate(const std::string& windowClass) {
        active_ = windowClass;
        if (handler_) handler_(windowClass);
    }
    bool watched() const { return static_cast<bool>(handler_); }

private:
    std::string active_;
    ChangeHandler handler_;
};

}  // namespace orvoca
