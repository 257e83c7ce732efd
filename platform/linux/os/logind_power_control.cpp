// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/linux/os/logind_power_control.h"

#include <unistd.h>

#include <cstdlib>
#include <string>

namespace orvoca {

// Turns each power request into one command line handed to the referenced shell_, with no result
// passed back to the caller.
void LogindPowerControl::powerOff() {
    shell_.start({"systemctl", "poweroff", "--check-inhibitors=no", "--no-ask-password"});
}

void LogindPowerControl::reboot() {
    shell_.start({"systemctl", "reboot", "--check-inhibitors=no", "--no-ask-password"});
}

void LogindPowerControl::logOff() {
    const char* session = std::getenv("XDG_SESSION_ID");
    // An empty variable counts as unset, because terminate-session needs a session to name.
    if (session != nullptr && *session != '\0') {
        shell_.start({"loginctl", "terminate-session", session});
    } else {
        shell_.start({"loginctl", "terminate-user", std::to_string(getuid())});
    }
}

}  // namespace orvoca
