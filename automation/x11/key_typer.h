// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Types key actions through XTest. Characters the keyboard map lacks are typed on spare
// keycodes lent to them (keyboard_map.h). Modifiers the user holds are let go while typing and
// pressed again afterwards. Keys held by a {…DOWN} stay down until their {…UP}, also in a later
// call, but never longer than a bounded time.

#include <X11/Xlib.h>

#include <optional>
#include <vector>

#include "automation/key_syntax.h"
#include "automation/x11/key_state.h"

namespace orvoca::automation {

void typeKeys(Display* d, KeyState& state, const std::vector<KeyAction>& actions);

// Presses and releases one key by its keysym (nothing when the keyboard has no such key).
void tapKeysym(Display* d, KeyState& state, unsigned long keysym);

// Lets go of held keys that were held too long and gives back lent keycodes that rested long
// enough.
void tidyKeys(Display* d, KeyState& state, Clock::time_point now);
// When tidyKeys will have something to do, if ever.
std::optional<Clock::time_point> nextTidy(const KeyState& state);
// Lets go of every held key and gives every lent keycode back.
void releaseKeys(Display* d, KeyState& state);

}  // namespace orvoca::automation
