// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Whether anything on this desktop can show a web page: the desktop's own openers hand a web
// address on without a word when no browser is there.

#include <filesystem>
#include <vector>

#include "platform/desktop_shell.h"

namespace orvoca {

// The folders of installed applications' desktop entries: $XDG_DATA_HOME and $XDG_DATA_DIRS,
// each with "applications".
std::vector<std::filesystem::path> applicationFolders();

// A browser program is installed ($BROWSER, x-www-browser or a common browser), or an installed
// application says it opens http addresses (a Flatpak or snap browser, for one).
bool webBrowserInstalled(const DesktopShell& shell,
                         const std::vector<std::filesystem::path>& applicationFolders);

}  // namespace orvoca
