// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What typing leaves on the server from one call to the next: keycodes lent to characters the
// keyboard map lacks, and keys a {…DOWN} holds until its UP.

#include <X11/Xlib.h>

#include <chrono>
#include <vector>

namespace orvoca::automation {

using Clock = std::chrono::steady_clock;

// A keysym placed on one level (0 plain, 1 with Shift) of a spare keycode.
struct LentKey {
    KeyCode code = 0;
    unsigned level = 0;
    KeySym keysym = 0;
    Clock::time_point lastUse;  // when a key event on it was last sent
};

struct KeyState {
    std::vector<LentKey> lent;
    std::vector<KeyCode> held;    // in the order they went down
    Clock::time_point heldSince;  // when the first of them went down
};

}  // namespace orvoca::automation
