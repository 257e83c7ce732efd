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

// The value of a variable naming a folder; a relative one is ignored, as the XDG rules say.
std::filesystem::path absoluteFolderVariable(const char* name) {
    const char* value = std::getenv(name);
    if (value == nullptr) return {};
    std::filesystem::path folder(value);
    return folder.is_absolute() ? folder : std::filesystem::path{};
}

// Below the temporary folder, where another user may have made the name first.
std::filesystem::path temporaryFallback() {
    std::error_code ec;
    auto folder =
        std::filesystem::temp_directory_path(ec) / ("orvoca-runtime-" + std::to_string(::getuid()));
    return ec ? std::filesystem::path{} : folder;
}

// In the user's cache folder, which only the user can write: the same for every start.
std::filesystem::path cacheFallback() {
    auto cache = absoluteFolderVariable("XDG_CACHE_HOME");
    if (cache.empty()) {
        const auto home = absoluteFolderVariable("HOME");
        if (home.empty()) return {};
        cache = home / ".cache";
    }
    std::error_code ec;
    std::filesystem::create_directories(cache, ec);
    return ec ? std::filesystem::path{} : cache / "orvoca-runtime";
}

std::filesystem::path madePrivateFolder(const std::filesystem::path& folder) {
    if (folder.empty()) return {};
    ::mkdir(folder.c_str(), 0700);
    return isPrivateFolder(folder) ? folder : std::filesystem::path{};
}

}  // namespace

std::filesystem::path userRuntimeFolder() {
    if (auto runtime = absoluteFolderVariable("XDG_RUNTIME_DIR"); isPrivateFolder(runtime)) {
        return runtime;
    }
    if (auto folder = madePrivateFolder(temporaryFallback()); !folder.empty()) return folder;
    return madePrivateFolder(cacheFallback());
}

}  // namespace orvoca
