// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <filesystem>
#include <string_view>

namespace orvoca {

// folder / (stem + n + extension) with the smallest n from 0 whose name is taken by nothing,
// so a gap left by a deleted file is filled first. A dangling link counts as taken: writing
// through it would replace something elsewhere.
std::filesystem::path freeFileName(const std::filesystem::path& folder, std::string_view stem,
                                   std::string_view extension);

}  // namespace orvoca
