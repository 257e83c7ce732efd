// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string_view>

#include "commands/automation_binding.h"

namespace orvoca {

// Carries out a mouse command body "button,x,y": "l" or "r" clicks once at (x, y) relative to
// the active window; a coordinate of exactly one space is the cursor's current one. Any other
// button letter, or fewer than three fields, clicks nothing; fields after the third are ignored.
void clickMouse(std::string_view body, const AutomationBinding& automation);

}  // namespace orvoca
