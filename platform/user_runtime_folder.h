// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <filesystem>

namespace orvoca {

// A folder only the current user can enter, for the instance mark and the local channels, the
// same for every start: $XDG_RUNTIME_DIR when it is absolute and private; else a private folder
// below the temporary folder; when another user has taken that name, one in the user's cache
// folder. Empty when none is usable.
std::filesystem::path userRuntimeFolder();

}  // namespace orvoca
