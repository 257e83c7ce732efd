// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The XDG base and user folders (user-dirs.dirs), read the way xdg-user-dir reads them.

#include <filesystem>
#include <string_view>

#include "platform/desktop_folder.h"

namespace orvoca {

std::filesystem::path homeFolder();
// $XDG_CONFIG_HOME when it is an absolute path, else ~/.config.
std::filesystem::path configHome();
// The folder user-dirs.dirs names as XDG_<name>_DIR ("DESKTOP", "DOCUMENTS"); fallback (below
// the home folder) when it names none. A setting of the home folder itself is kept.
std::filesystem::path xdgUserDir(std::string_view name, std::string_view fallback);
// The settings file the program writes (organisation "Tavro软件系列", application "Orvoca").
std::filesystem::path programSettingsFile();

class XdgDesktopFolder final : public DesktopFolder {
public:
    std::filesystem::path desktopFolder() const override {
        return xdgUserDir("DESKTOP", "Desktop");
    }
};

}  // namespace orvoca
