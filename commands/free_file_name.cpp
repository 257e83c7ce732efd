// SPDX-License-Identifier: GPL-3.0-or-later
#include "commands/free_file_name.h"

#include <string>
#include <system_error>

namespace orvoca {

std::filesystem::path freeFileName(const std::filesystem::path& folder, std::string_view stem,
                                   std::string_view extension) {
    for (unsigned long long n = 0;; ++n) {
        const std::string name = std::string(stem) + std::to_string(n) + std::string(extension);
        auto candidate = folder / std::filesystem::path(std::u8string(name.begin(), name.end()));
        std::error_code ec;
        const auto type = std::filesystem::symlink_status(candidate, ec).type();
        // An unreadable folder answers every name with an error: stop there, the write fails.
        if (type == std::filesystem::file_type::not_found ||
            type == std::filesystem::file_type::none) {
            return candidate;
        }
    }
}

}  // namespace orvoca
