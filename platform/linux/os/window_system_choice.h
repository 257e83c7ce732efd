// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Which window system our own windows use on a Wayland session.

namespace orvoca {

// A Wayland program cannot place its windows, keep them above the others or know where the
// pointer is; the compact reader (top right, on top) and the window-information tool (following
// the pointer) need all three. Where the session also runs XWayland (DISPLAY set), our windows
// go through it, falling back to Wayland when it cannot be reached; without XWayland they are
// Wayland windows. A platform the user chose (QT_QPA_PLATFORM) stays. Call before the
// QApplication.
void chooseWindowSystem();

// Whether the desktop session is a Wayland one (WAYLAND_DISPLAY set), whichever way our own
// windows go: X11 there reaches only XWayland's windows.
bool onWaylandSession();

}  // namespace orvoca
