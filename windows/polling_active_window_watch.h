// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The active window where only the automation library can tell it (a Wayland session): its
// class is read again at a short interval and each change reported.

#include <QTimer>
#include <chrono>
#include <functional>
#include <string>

#include "commands/automation_binding.h"
#include "platform/active_window_watch.h"

namespace orvoca {

// Short enough that the commands follow an activation within 100 ms.
inline constexpr std::chrono::milliseconds kActiveClassPollInterval{50};

// Polls because the library's interface has a question (the active class) and no change
// notification. Needs a running Qt event loop on the calling thread, which reports the changes.
class PollingActiveWindowWatch final : public ActiveWindowWatch {
public:
    using ClassReader = std::function<std::string()>;
    explicit PollingActiveWindowWatch(
        ClassReader readClass, std::chrono::milliseconds interval = kActiveClassPollInterval);
    // The binding must outlive the watch.
    explicit PollingActiveWindowWatch(const AutomationBinding& automation);

    std::string activeClass() override;
    void setChangeHandler(ChangeHandler handler) override { handler_ = std::move(handler); }

private:
    void poll();

    ClassReader readClass_;
    std::string active_;
    ChangeHandler handler_;
    QTimer timer_;
};

}  // namespace orvoca
