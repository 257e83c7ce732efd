// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Whole files in and out: reading that says so when a file cannot be taken whole, writing that
// never leaves a cut one.

#include <cstdint>
#include <filesystem>
#include <limits>
#include <string>
#include <string_view>

namespace orvoca {

struct WholeFile {
    enum class Status { Ok, Unreadable, TooLarge };
    Status status = Status::Unreadable;
    std::string bytes;  // only with Ok
};

// The bytes of a regular file (a symbolic link is followed) of at most maximumBytes. Unreadable
// for a missing file, a folder, a pipe or device, no access, or a read error midway (which
// /proc/self/mem gives at once); nothing is ever thrown.
WholeFile readWholeFile(const std::filesystem::path& file,
                        std::uintmax_t maximumBytes = std::numeric_limits<std::uintmax_t>::max());

// Writes beside the file and renames over it, so a failed or cut-off write (full disk, crash)
// leaves the previous content whole instead of a truncated file. The file keeps its mode.
bool replaceFileContent(const std::filesystem::path& file, std::string_view bytes);

}  // namespace orvoca
