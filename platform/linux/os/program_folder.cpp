// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/program_folder.h"

#include <system_error>

namespace orvoca {

// Resolves the running executable through the /proc/self/exe link, and falls back to the working
// directory for its folder when the link cannot be read.
std::filesystem::path runningProgramFile() {
    std::error_code ec;
    auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::filesystem::path{} : exe;
}

std::filesystem::path runningProgramFolder() {
    const auto exe = runningProgramFile();
    if (exe.empty()) {
        std::error_code ec;
        return std::filesystem::current_path(ec);
    }
    return exe.parent_path();
}

}  // namespace orvoca
