// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// KWin tells no Wayland client where the pointer is; a KWin script can. The script, loaded over
// KWin's D-Bus scripting interface (org.kde.kwin.Scripting, which needs no permission), calls
// back an object of ours with workspace.cursorPos.

#include <optional>
#include <utility>

namespace orvoca::automation {

// The pointer's position on the screen; nullopt when KWin's scripting does not answer.
std::optional<std::pair<int, int>> kwinPointerPosition();

}  // namespace orvoca::automation
