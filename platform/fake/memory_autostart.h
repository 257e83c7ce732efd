// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/session_autostart.h"

namespace orvoca {

// Session autostart in memory; refuses every change while `failing` is set.
class MemoryAutostart final : public SessionAutostart {
public:
    bool isEnabled() const override { return enabled; }
    bool setEnabled(bool value) override {
        if (failing) return false;
        enabled = value;
        return true;
    }
    bool enabled = false;
    bool failing = false;
};

}  // namespace orvoca
