// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <filesystem>

namespace orvoca {

// A folder only the current user can enter, for the instance mark and the local channels:
// $XDG_RUNTIME_DIR, or a private folder below the temporary folder. Empty when neither is usable.
std::filesystem::path userRuntimeFolder();

}  // namespace orvoca
