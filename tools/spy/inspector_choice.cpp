// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/spy/inspector_choice.h"

#include "platform/linux/os/window_system_choice.h"
#include "platform/linux/x11/x11_window_inspector.h"
#include "tools/spy/active_window_inspector.h"
#include "tools/spy/spy_window.h"

namespace orvoca {

// Picks the window inspector by session type: the X11 one off Wayland, else the active-window one,
// given the tool's title so that it can leave out the tool's own windows.
std::unique_ptr<WindowInspector> connectWindowInspector(
    const std::filesystem::path& programFolder) {
    if (!onWaylandSession()) return connectX11WindowInspector();
    return std::make_unique<ActiveWindowInspector>(
        std::make_unique<AutomationBinding>(programFolder), SpyWindow::kTitle);
}

}  // namespace orvoca
