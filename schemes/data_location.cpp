// SPDX-License-Identifier: GPL-3.0-or-later
#include "schemes/data_location.h"

#include <random>
#include <string>
#include <system_error>

#include "platform/user_data_folder.h"

namespace orvoca {
namespace {

// What belongs to the user; help/ and the programs stay in the program folder.
constexpr const char* kUserData[] = {"fangan", "bat", "site.ini"};

// The installed files may be read-only; the user's copies must not be.
void makeOwnerWritable(const std::filesystem::path& root, std::error_code& ec) {
    std::filesystem::permissions(root, std::filesystem::perms::owner_write,
                                 std::filesystem::perm_options::add, ec);
    if (ec || !std::filesystem::is_directory(root, ec)) return;
    std::filesystem::recursive_directory_iterator it(root, ec), end;
    for (; !ec && it != end; it.increment(ec)) {
        std::filesystem::permissions(it->path(), std::filesystem::perms::owner_write,
                                     std::filesystem::perm_options::add, ec);
    }
}

// Copies the defaults into a new folder beside the target and renames it into place, so that
// no half-filled data folder is ever seen, also when two programs start at the same moment.
bool fillUserDataFolder(const std::filesystem::path& programFolder,
                        const std::filesystem::path& target) {
    std::error_code ec;
    std::filesystem::create_directories(target.parent_path(), ec);
    if (ec) return false;
    auto staging = target;
    staging += ".new-" + std::to_string(std::random_device{}());
    std::filesystem::remove_all(staging, ec);
    bool copied = std::filesystem::create_directory(staging, ec) && !ec;
    for (const char* item : kUserData) {
        if (!copied) break;
        const auto source = programFolder / item;
        if (!std::filesystem::exists(source, ec)) continue;
        std::filesystem::copy(source, staging / item, std::filesystem::copy_options::recursive, ec);
        if (!ec) makeOwnerWritable(staging / item, ec);
        copied = !ec;
    }
    if (copied) {
        std::filesystem::rename(staging, target, ec);
        if (!ec) return true;
    }
    std::filesystem::remove_all(staging, ec);
    return std::filesystem::is_directory(target, ec);  // another program may have made it
}

}  // namespace

DataPaths locateDataPaths(const std::filesystem::path& programFolder, bool programFolderIsData,
                          const std::filesystem::path& userDataHome) {
    if (programFolderIsData || userDataHome.empty()) return DataPaths(programFolder);
    const auto target = userDataHome / "Orvoca";
    std::error_code ec;
    if (std::filesystem::exists(target, ec) || fillUserDataFolder(programFolder, target))
        return DataPaths(programFolder, target);
    return DataPaths(programFolder);
}

DataPaths locateDataPaths(const std::filesystem::path& programFolder) {
    std::error_code ec;
    const bool systemInstall = std::filesystem::exists(programFolder / kSystemInstallMark, ec);
    return locateDataPaths(programFolder, !systemInstall && isWritableFolder(programFolder),
                           userDataHome());
}

}  // namespace orvoca
