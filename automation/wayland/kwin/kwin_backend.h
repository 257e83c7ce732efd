// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// KWin (KDE Plasma on Wayland): keys and clicks through KWin's fake input, text the keyboard
// map lacks through the clipboard and Ctrl+V, Caps Lock's state from the key states interface,
// windows through Plasma's window management. KWin shows the fake input and the window
// management only to a program that a desktop file names by its path, with
// X-KDE-Wayland-Interfaces=org_kde_kwin_fake_input,org_kde_plasma_window_management.

#include <memory>

#include "automation/backend.h"

namespace orvoca::automation {

std::unique_ptr<Backend> makeKwinBackend();

}  // namespace orvoca::automation
