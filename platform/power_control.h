// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace orvoca {

// Forced shutdown, restart and log-off: running programs cannot cancel them.
class PowerControl {
public:
    virtual ~PowerControl() = default;
    virtual void powerOff() = 0;
    virtual void reboot() = 0;
    virtual void logOff() = 0;
};

}  // namespace orvoca
