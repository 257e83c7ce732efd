// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <X11/Xlib.h>

#include "automation/x11/key_state.h"

namespace orvoca::automation {

// Sets Caps Lock on or off: the key is pressed only when the state differs, and the lock is
// set directly if the key did not change it (a map without a Caps Lock key).
void setCapsLock(Display* d, KeyState& keys, bool on);

}  // namespace orvoca::automation
