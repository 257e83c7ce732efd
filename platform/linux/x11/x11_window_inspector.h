// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The window inspector on an X server with an EWMH window manager.

#include <memory>

#include "platform/window_inspector.h"

namespace orvoca {

// Connects to the display of $DISPLAY; nothing when it cannot be reached.
std::unique_ptr<WindowInspector> connectX11WindowInspector();

}  // namespace orvoca
