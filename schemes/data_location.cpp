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

// Copies a file or a folder tree. Folders are made anew rather than copied with their modes:
// the installed ones may be read-only, and nothing could be copied into such a copy. Every
// copied file can be written by its owner.
void copyTree(const std::filesystem::path& from, const std::filesystem::path& to,
              std::error_code& ec) {
    const bool folder = std::filesystem::is_directory(from, ec);
    if (ec) return;
    if (!folder) {
        std::filesystem::copy_file(from, to, ec);
        if (!ec)
            std::filesystem::permissions(to, std::filesystem::perms::owner_write,
                                         std::filesystem::perm_options::add, ec);
        return;
    }
    if (!std::filesystem::create_directory(to, ec) || ec) {
        if (!ec) ec = std::make_error_code(std::errc::file_exists);
        return;
    }
    std::filesystem::directory_iterator it(from, ec), end;
    for (; !ec && it != end; it.increment(ec)) {
        copyTree(it->path(), to / it->path().filename(), ec);
        if (ec) return;
    }
}

// Copies each default the data folder lacks (a scheme folder, bat/, site.ini) into a new name
// inside it and moves it into place, so that no half-copied item is ever seen, also when two
// programs start at the same moment. Whether an item is there decides, not whether the folder
// is: a user may have made it for something else first (a speech model).
bool fillUserDataFolder(const std::filesystem::path& programFolder,
                        const std::filesystem::path& target) {
    std::error_code ec;
    std::filesystem::create_directories(target, ec);
    if (!std::filesystem::is_directory(target, ec)) return false;
    for (const char* item : kUserData) {
        const auto source = programFolder / item;
        const auto destination = target / item;
        if (std::filesystem::exists(destination, ec) || !std::filesystem::exists(source, ec))
            continue;
        const auto staging =
            target / ("." + std::string(item) + ".new-" + std::to_string(std::random_device{}()));
        std::filesystem::remove_all(staging, ec);
        copyTree(source, staging, ec);
        // A hard link never replaces a file that another program moved in meanwhile.
        if (!ec && std::filesystem::is_directory(staging, ec)) {
            std::filesystem::rename(staging, destination, ec);
        } else if (!ec) {
            std::filesystem::create_hard_link(staging, destination, ec);
        }
        std::error_code removal;
        std::filesystem::remove_all(staging, removal);
    }
    return true;
}

}  // namespace

DataPaths locateDataPaths(const std::filesystem::path& programFolder, bool programFolderIsData,
                          const std::filesystem::path& userDataHome) {
    if (programFolderIsData || userDataHome.empty()) return DataPaths(programFolder);
    const auto target = userDataHome / "Orvoca";
    if (fillUserDataFolder(programFolder, target)) return DataPaths(programFolder, target);
    return DataPaths(programFolder);
}

DataPaths locateDataPaths(const std::filesystem::path& programFolder) {
    std::error_code ec;
    const bool systemInstall = std::filesystem::exists(programFolder / kSystemInstallMark, ec);
    return locateDataPaths(programFolder, !systemInstall && isWritableFolder(programFolder),
                           userDataHome());
}

}  // namespace orvoca
