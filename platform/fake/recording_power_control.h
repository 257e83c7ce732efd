// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <vector>

#include "platform/power_control.h"

namespace orvoca {

// Remembers the power actions asked for ("powerOff", "reboot", "logOff"); does none of them.
class RecordingPowerControl final : public PowerControl {
public:
    void powerOff() override { calls.push_back("powerOff"); }
    void reboot() override { calls.push_back("reboot"); }
    void logOff() override { calls.push_back("logOff"); }
    std::vector<std::string> calls;
};

}  // namespace orvoca
