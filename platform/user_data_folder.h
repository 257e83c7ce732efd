// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <filesystem>

namespace orvoca {

// The user's own data folder: $XDG_DATA_HOME when it is an absolute path, else ~/.local/share.
std::filesystem::path userDataHome();

// The speech users' profiles, one folder per user: userDataHome()/Orvoca/speech-users.
std::filesystem::path speechUsersFolder();

// The user's own Mandarin model, where the engine window installs a download:
// userDataHome()/Orvoca/models/zh.
std::filesystem::path userMandarinModelFolder();

// Whether this process may create and change files in the folder.
bool isWritableFolder(const std::filesystem::path& folder);

}  // namespace orvoca
