// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace orvoca {

// The Exec value of a desktop entry that starts exactly this program, followed by `after`
// (field codes such as " %f"): the path as one argument in double quotes with the quoting rule's
// escapes and a doubled %, then the string escapes every desktop entry value takes.
std::string desktopEntryExec(const std::filesystem::path& program, std::string_view after = "");

}  // namespace orvoca
