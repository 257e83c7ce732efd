// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/desktop_shell.h"
#include "platform/power_control.h"

namespace orvoca {

// Asks systemd-logind, through its own command-line tools, ignoring inhibitors and without an
// interactive password prompt.
class LogindPowerControl final : public PowerControl {
public:
    explicit LogindPowerControl(DesktopShell& shell) : shell_(shell) {}
    void powerOff() override;
    void reboot() override;
    // Ends this login session, or every session of the user when the program runs outside one.
    void logOff() override;

private:
    DesktopShell& shell_;
};

}  // namespace orvoca
