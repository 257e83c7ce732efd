// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Types key actions through XTest. Characters the keyboard map lacks are typed on spare
// keycodes that are mapped for the moment and given back afterwards; keys held by the
// actions are let go before the call ends.

#include <X11/Xlib.h>

#include <vector>

#include "control/key_syntax.h"

namespace orvoca::control {

void typeKeys(Display* d, const std::vector<KeyAction>& actions);

// Presses and releases one key by its keysym (nothing when the keyboard has no such key).
void tapKeysym(Display* d, unsigned long keysym);

}  // namespace orvoca::control
