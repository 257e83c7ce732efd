// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/user_runtime_folder.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <system_error>

namespace orvoca {
namespace {

// Owned by us and closed to everybody else: nobody can plant or read our sockets and locks there.
bool isPrivateFolder(const std::filesystem::path& folder) {
    struct stat info {};
    if (::lstat(folder.c_str(), &info) != 0) return false;
    return S_ISDIR(info.st_mode) && info.st_uid == ::getuid() && (info.st_mode & 077) == 0;
}

}  // namespace

std::filesystem::path userRuntimeFolder() {
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime != nullptr && *runtime) {
        if (isPrivateFolder(runtime)) return runtime;
    }
    std::error_code ec;
    auto folder =
        std::filesystem::temp_directory_path(ec) / ("orvoca-runtime-" + std::to_string(::getuid()));
    if (ec) return {};
    ::mkdir(folder.c_str(), 0700);
    return isPrivateFolder(folder) ? folder : std::filesystem::path{};
}

}  // namespace orvoca
