// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <filesystem>
#include <memory>

#include "platform/settings.h"

namespace orvoca {

// Settings kept in a file of their own (a speech user's), stored the way the program's are.
std::unique_ptr<Settings> openSettingsFile(const std::filesystem::path& file);

}  // namespace orvoca
