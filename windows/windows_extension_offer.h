// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// On GNOME on Wayland the window commands reach GNOME's windows only through our GNOME Shell
// extension. The first start that finds it installed but turned off asks whether to turn it on;
// the answer is kept, and the question is not asked again.

#include "platform/desktop_shell.h"
#include "platform/dialogs.h"
#include "platform/settings.h"
#include "platform/shell_extension.h"

namespace orvoca {

// Yes turns it on through gnome-extensions, started as a program (never a command line); where
// that program is missing, the user is told where to turn it on instead.
void offerWindowsExtension(ExtensionState state, Settings& settings, Dialogs& dialogs,
                           DesktopShell& shell);

}  // namespace orvoca
