// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Finding top-level windows by their whole title, as the window manager sees them: only the
// windows it manages count, and an empty title matches nothing.

#include <X11/Xlib.h>

#include <optional>
#include <string_view>
#include <vector>

namespace orvoca::automation {

// The windows the window manager lists, top of the stack first.
std::vector<Window> managedWindows(Display* d);

// The first managed window whose title, in the form the library hands titles out, is title:
// the active window, then the others from the top of the stack.
std::optional<Window> findWindowByTitle(Display* d, std::string_view title);

// The same among windows this library hid (no longer managed), the latest first.
std::optional<Window> findHiddenWindowByTitle(Display* d, const std::vector<Window>& hidden,
                                              std::string_view title);

}  // namespace orvoca::automation
