// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Which desktop the window-information tool asks.

#include <filesystem>
#include <memory>

#include "platform/window_inspector.h"

namespace orvoca {

// On a Wayland session the compositor, through the automation library of the program folder (an
// X server there is XWayland, which sees only its own windows); elsewhere the X server of
// $DISPLAY. Nothing when that cannot be reached.
std::unique_ptr<WindowInspector> connectWindowInspector(const std::filesystem::path& programFolder);

}  // namespace orvoca
