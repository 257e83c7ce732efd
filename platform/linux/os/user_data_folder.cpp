// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/user_data_folder.h"

#include <unistd.h>

#include <cstdlib>

#include "platform/linux/os/xdg_user_dirs.h"

namespace orvoca {

std::filesystem::path userDataHome() {
    if (const char* value = std::getenv("XDG_DATA_HOME"); value != nullptr && *value == '/')
        return value;
    return homeFolder() / ".local" / "share";
}

std::filesystem::path speechUsersFolder() {
    return userDataHome() / "Orvoca" / "speech-users";
}

std::filesystem::path userMandarinModelFolder() {
    return userDataHome() / "Orvoca" / "models" / "zh";
}

bool isWritableFolder(const std::filesystem::path& folder) {
    // access() also answers for a read-only mount, where the mode bits would say yes.
    return ::access(folder.c_str(), W_OK | X_OK) == 0;
}

}  // namespace orvoca
