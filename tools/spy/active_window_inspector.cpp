// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/spy/active_window_inspector.h"

namespace orvoca {

// Reports the active window and the pointer's position relative to it, remembering the last window
// that was not the tool's own so that it can stand in while the tool has the focus.
ActiveWindowInspector::ActiveWindowInspector(std::unique_ptr<AutomationBinding> automation,
                                             std::string ownTitlePrefix)
    : automation_(std::move(automation)), ownTitlePrefix_(std::move(ownTitlePrefix)) {
    read(0);
}

std::optional<PointerReading> ActiveWindowInspector::read(unsigned long /*ignored*/) {
    InspectedWindow active;
    active.title = automation_->winGetActiveTitle();
    active.className = automation_->winGetActiveClass();
    const bool ours = !ownTitlePrefix_.empty() && active.title.rfind(ownTitlePrefix_, 0) == 0;
    if (!ours) {
        // Another window replaces the remembered one; with neither title nor class, nothing is
        // reported as active.
        lastOther_.reset();
        if (!active.title.empty() || !active.className.empty()) lastOther_ = active;
    }
    PointerReading reading;
    reading.active = lastOther_;
    reading.relative = {automation_->mouseGetPosX(), automation_->mouseGetPosY()};
    return reading;
}

}  // namespace orvoca
