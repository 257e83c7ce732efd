// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Modifier keys the user holds down while keys are typed: a held Shift or Ctrl would change
// every typed key, so they are let go for the typing and pressed again afterwards.

#include <X11/Xlib.h>

#include <vector>

namespace orvoca::automation {

class UserModifiers {
public:
    // Lets go of the Shift, Ctrl, Alt and Windows keys that are down, except ours (held by the
    // key text itself). Lock keys are left alone: pressing one again would toggle its lock.
    UserModifiers(Display* d, const std::vector<KeyCode>& ours);
    // Presses again what was let go.
    void restore();

private:
    Display* display_;
    std::vector<KeyCode> released_;
};

}  // namespace orvoca::automation
