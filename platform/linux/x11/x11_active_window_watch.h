// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The active window on an X server with an EWMH window manager: _NET_ACTIVE_WINDOW of the root
// window, followed through its property change events as they arrive (no polling).

#include <memory>

#include "platform/active_window_watch.h"

namespace orvoca {

// Connects to the display of $DISPLAY; nothing when it cannot be reached. Needs a running Qt
// event loop on the calling thread, which reports the changes.
std::unique_ptr<ActiveWindowWatch> connectX11ActiveWindowWatch();

}  // namespace orvoca
