// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the window functions do to one top-level window, through the window manager hints.

#include <X11/Xlib.h>

namespace orvoca::automation {

void maximizeWindow(Display* d, Window w);
void minimizeWindow(Display* d, Window w);
// Asks the window to close as its close box would.
void closeWindow(Display* d, Window w);
void hideWindow(Display* d, Window w);
void showWindow(Display* d, Window w);
// Minimises every normal top-level window the window manager lists.
void minimizeAllWindows(Display* d);

}  // namespace orvoca::automation
