// SPDX-License-Identifier: GPL-3.0-or-later
#include "windows/polling_active_window_watch.h"

namespace orvoca {

PollingActiveWindowWatch::PollingActiveWindowWatch(ClassReader readClass,
                                                   std::chrono::milliseconds interval)
    : readClass_(std::move(readClass)), active_(readClass_()) {
    QObject::connect(&timer_, &QTimer::timeout, [this] { poll(); });
    timer_.start(interval);
}

PollingActiveWindowWatch::PollingActiveWindowWatch(const AutomationBinding& automation)
    : PollingActiveWindowWatch([&automation] { return automation.winGetActiveClass(); }) {}

// Whoever asks is told the change now; the timer then has nothing left to report.
std::string PollingActiveWindowWatch::activeClass() {
    active_ = readClass_();
    return active_;
}

void PollingActiveWindowWatch::poll() {
    std::string now = readClass_();
    if (now == active_) return;
    active_ = std::move(now);
    if (handler_) handler_(active_);
}

}  // namespace orvoca
