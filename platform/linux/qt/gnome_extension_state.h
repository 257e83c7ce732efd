// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Asks the running GNOME Shell about our extension.

#include "platform/shell_extension.h"

namespace orvoca {

// Through GNOME Shell's extension interface on the session bus, only on a GNOME session on
// Wayland (elsewhere the automation library does not need the extension). Waits at most two
// seconds for the shell.
ExtensionState windowsExtensionState();

}  // namespace orvoca
