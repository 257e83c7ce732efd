// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Where the user's data lives: the one decision every program and tool asks.

#include <filesystem>

#include "schemes/data_paths.h"

namespace orvoca {

// In a program folder, marks an installation that belongs to the system's package manager:
// users (root included) keep their data in their own data folder, so an upgrade never meets it.
inline constexpr const char* kSystemInstallMark = "system-install";

// The data paths of a program folder. Its own data (the build tree, a portable copy) when this
// user may write it and it carries no system-install mark; otherwise the user's data folder
// $XDG_DATA_HOME/Orvoca. Of the program folder's fangan/, bat/ and site.ini, each that the user's
// folder lacks is copied there (the folder itself may have been made for something else, such as
// a speech model); what it holds is never written over. When it can be neither found nor made,
// the program folder's data is used as it is.
DataPaths locateDataPaths(const std::filesystem::path& programFolder);

// The same decision with its inputs given (for tests): whether the program folder is the data
// folder, and the folder the user's data folder "Orvoca" goes into.
DataPaths locateDataPaths(const std::filesystem::path& programFolder, bool programFolderIsData,
                          const std::filesystem::path& userDataHome);

}  // namespace orvoca
