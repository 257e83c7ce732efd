// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The mouse, in coordinates relative to the active window's outer top-left corner (the
// window manager's frame included), or to the screen when no window is active.

#include <X11/Xlib.h>

#include "automation/backend.h"

namespace orvoca::automation {

Point pointerPosition(Display* d);
// Moves the pointer to position and clicks button once (XTest).
void clickAt(Display* d, Point position, unsigned int button);

}  // namespace orvoca::automation
