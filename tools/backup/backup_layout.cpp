// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/backup/backup_layout.h"

#include <algorithm>
#include <array>

#include "platform/text.h"

namespace orvoca::backup {
namespace {

// Translates between data files on disk and their names inside a backup. For a backup, the known
// folders and files are gathered and named with the prefixes below; for a restore, a name is
// matched against the same prefixes and turned back into a path. Names from an archive are checked
// component by component before they become part of a path. Changing a prefix makes existing
// backups that use it unrestorable, because a name without a place rejects the whole archive.
constexpr std::array<std::string_view, 2> kLanguageCodes{"0", "1"};
constexpr std::string_view kSchemeFolder = "fangan/";
constexpr std::string_view kBatchFolder = "bat/";
constexpr std::string_view kSiteList = "site.ini";
constexpr std::string_view kSettingsName = "settings/Orvoca.ini";
constexpr std::string_view kSpeechUsersFolder = "speech-users/";

// The regular files directly inside a folder, named with a prefix.
void addFolder(std::vector<DataFile>& files, const std::filesystem::path& folder,
               const std::string& prefix) {
    std::error_code ec;
    // A folder that cannot be opened, such as a missing one, yields an empty range and adds
    // nothing.
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        // This test follows symbolic links, so a link to a regular file is included here, unlike
        // in addTree().
        if (!entry.is_regular_file(ec)) continue;
        files.push_back({prefix + utf8FromPath(entry.path().filename()), entry.path()});
    }
}

void addFile(std::vector<DataFile>& files, const std::filesystem::path& file,
             std::string_view name) {
    std::error_code ec;
    // A file that does not exist is left out, and the backup is still complete without it.
    if (std::filesystem::is_regular_file(file, ec)) files.push_back({std::string(name), file});
}

// The regular files at any depth below a folder; symbolic links are not followed, so nothing
// from outside the folder gets in.
void addTree(std::vector<DataFile>& files, const std::filesystem::path& folder,
             const std::string& prefix) {
    std::error_code ec;
    if (folder.empty()) return;
    for (auto it = std::filesystem::recursive_directory_iterator(folder, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
        // The link test is needed besides the other, because is_regular_file() looks at what a
        // link points to.
        if (it->is_symlink(ec) || !it->is_regular_file(ec)) continue;
        // For the folder /d/users and the file /d/users/ann/a.txt this is ann/a.txt, so the entry
        // is named "speech-users/ann/a.txt".
        const auto relative = it->path().lexically_relative(folder);
        files.push_back({prefix + utf8FromPath(relative), it->path()});
    }
}

// A file name as the programs make them, safe to print: UTF-8 without control characters
// (C0, DEL, C1: a terminal takes escape sequences from them).
bool isShownFileName(std::string_view name) {
    if (name.empty() || !isPlainFileName(name) || !isValidUtf8(name)) return false;
    for (std::size_t i = 0; i < name.size(); ++i) {
        const auto byte = static_cast<unsigned char>(name[i]);
        const auto next = i + 1 < name.size() ? static_cast<unsigned char>(name[i + 1]) : 0;
        if (byte < 0x20 || byte == 0x7f || (byte == 0xc2 && next >= 0x80 && next <= 0x9f))
            return false;
    }
    return true;
}

// "rest" of "prefix" + "rest" when rest is a file name of ours.
std::optional<std::string_view> fileIn(std::string_view name, std::string_view prefix) {
    if (!name.starts_with(prefix)) return std::nullopt;
    const std::string_view rest = name.substr(prefix.size());
    if (!isShownFileName(rest)) return std::nullopt;
    return rest;
}

// The path below "prefix" when every component of the rest is a file name of ours that shows
// (no leading dot, as a speech user's name has none), and there are at least two (a user folder
// and a file in it).
std::optional<std::filesystem::path> treeFileIn(std::string_view name, std::string_view prefix) {
    if (!name.starts_with(prefix)) return std::nullopt;
    std::string_view rest = name.substr(prefix.size());
    std::filesystem::path relative;
    int components = 0;
    while (true) {
        const auto slash = rest.find('/');
        const std::string_view part = rest.substr(0, slash);
        if (!isShownFileName(part) || part.front() == '.') return std::nullopt;
        relative /= pathFromUtf8(part);
        ++components;
        if (slash == std::string_view::npos) break;
        rest.remove_prefix(slash + 1);
    }
    if (components < 2) return std::nullopt;
    return relative;
}

}  // namespace

std::string endText(std::size_t fileCount) {
    // Used for writing and for checking, and compared byte for byte, so a change of format makes
    // existing backups count as damaged. Twelve files give "files 12\n".
    return "files " + std::to_string(fileCount) + "\n";
}

std::vector<DataFile> filesToBackUp(const Places& places) {
    std::vector<DataFile> files;
    for (std::string_view code : kLanguageCodes) {
        addFolder(files, places.paths.schemeFolder(code),
                  std::string(kSchemeFolder) + std::string(code) + "/");
    }
    addFolder(files, places.paths.batchFolder(), std::string(kBatchFolder));
    addFile(files, places.paths.siteList(), kSiteList);
    addFile(files, places.settingsFile, kSettingsName);
    addTree(files, places.speechUsersFolder, std::string(kSpeechUsersFolder));
    // A file whose name a restore would refuse would make the whole backup unusable.
    std::erase_if(files, [&](const DataFile& file) { return !restoreTarget(file.name, places); });
    std::sort(files.begin(), files.end(),
              [](const DataFile& a, const DataFile& b) { return a.name < b.name; });
    return files;
}

std::filesystem::path restoreJournal(const Places& places) {
    return places.paths.dataFolder() / ".orvoca-restore-journal";
}

std::optional<std::filesystem::path> restoreTarget(std::string_view name, const Places& places) {
    if (name == kSiteList) return places.paths.siteList();
    if (name == kSettingsName) return places.settingsFile;
    if (auto file = fileIn(name, kBatchFolder))
        return places.paths.batchFolder() / pathFromUtf8(*file);
    if (auto file = treeFileIn(name, kSpeechUsersFolder)) {
        // Joined to an empty folder, the file would become a path relative to the current
        // directory.
        if (places.speechUsersFolder.empty()) return std::nullopt;
        return places.speechUsersFolder / *file;
    }
    // "fangan/1/a.txt" fails with code "0" and matches with "1"; "fangan/2/a.txt" matches neither
    // and has no target.
    for (std::string_view code : kLanguageCodes) {
        const std::string prefix = std::string(kSchemeFolder) + std::string(code) + "/";
        if (auto file = fileIn(name, prefix)) {
            return places.paths.schemeFolder(code) / pathFromUtf8(*file);
        }
    }
    return std::nullopt;
}

}  // namespace orvoca::backup
