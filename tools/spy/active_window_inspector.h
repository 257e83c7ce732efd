// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The window inspector on a Wayland session. No program there learns the window under the
// pointer or where the pointer is on the screen; the compositor's route of the automation library
// tells the active window (title and class) and, where the compositor says it, the pointer
// relative to that window.

#include <memory>
#include <string>

#include "commands/automation_binding.h"
#include "platform/window_inspector.h"

namespace orvoca {

class ActiveWindowInspector final : public WindowInspector {
public:
    // An active window whose title starts with ownTitlePrefix is the tool's own (a compositor
    // may give it the focus): the window active before it is reported instead. Reads once at
    // once, so that the window the user was in when the tool started is known.
    ActiveWindowInspector(std::unique_ptr<AutomationBinding> automation,
                          std::string ownTitlePrefix);

    std::optional<PointerReading> read(unsigned long ignored) override;
    bool knowsWindowUnderPointer() const override { return false; }

private:
    std::unique_ptr<AutomationBinding> automation_;
    std::string ownTitlePrefix_;
    std::optional<InspectedWindow> lastOther_;
};

}  // namespace orvoca
