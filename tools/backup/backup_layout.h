// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What a backup holds and where each file of it goes back to. Every place is asked of
// DataPaths (and the settings file of the platform), never built here.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "schemes/data_paths.h"

namespace orvoca::backup {

struct Places {
    DataPaths paths;
    std::filesystem::path settingsFile;
    // One folder per speech user, its files possibly in sub-folders.
    std::filesystem::path speechUsersFolder;
};

// A file of the user's data and its name inside a backup ("fangan/0/常用命令.fga",
// "bat/保存关闭", "site.ini", "settings/Orvoca.ini", "speech-users/<user>/<relative path>").
struct DataFile {
    std::string name;
    std::filesystem::path path;
};

// The first entry of every backup of ours; an archive without it is foreign.
inline constexpr std::string_view kManifestName = "orvoca-backup.txt";
inline constexpr std::string_view kManifestText = "Orvoca data backup, format 1\n";
// The last entry, "files <count>": an archive cut off before it is incomplete.
inline constexpr std::string_view kEndName = "orvoca-backup-end.txt";
std::string endText(std::size_t fileCount);

// The files to back up now, in name order: the scheme files of both languages, the batch
// files, site.ini, the settings file and the speech users' files, as far as they exist and
// carry names a restore takes.
std::vector<DataFile> filesToBackUp(const Places& places);

// The file an entry restores to; nullopt for a name no backup of ours holds: a path, "..", an
// unknown folder, or a name the programs never give (control characters, no UTF-8, a speech
// user's name or file starting with a dot).
std::optional<std::filesystem::path> restoreTarget(std::string_view name, const Places& places);

// The journal of a restore under way, in the data folder.
std::filesystem::path restoreJournal(const Places& places);

}  // namespace orvoca::backup
