// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Finding top-level windows by their exact whole title.

#include <X11/Xlib.h>

#include <optional>
#include <string_view>
#include <vector>

namespace orvoca::control {

// The windows the window manager lists, top of the stack first.
std::vector<Window> managedWindows(Display* d);

// The first window whose title is exactly title: the active window, then the managed windows
// from the top, then the root's children and their children (hidden windows are no longer
// managed but stay in the tree).
std::optional<Window> findWindowByTitle(Display* d, std::string_view title);

}  // namespace orvoca::control
