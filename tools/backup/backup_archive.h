// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Backup archives (tar.gz, or zip by name) and the all-or-nothing restore from one.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "tools/backup/backup_layout.h"

namespace orvoca::backup {

// Writes the manifest and the files into the archive: zip when its name ends in ".zip",
// otherwise tar.gz. The archive appears under its name only when complete. nullopt on
// success, else what went wrong (in Chinese, for the user).
std::optional<std::string> writeBackup(const std::vector<DataFile>& files,
                                       const std::filesystem::path& archive);

// A backup unpacked and checked in a private temporary folder; nothing outside that folder is
// touched until install().
class StagedRestore {
public:
    struct File {
        std::string name;
        std::filesystem::path staged;
        std::filesystem::path target;
    };

    // Unpacks the whole archive. A damaged or foreign archive, one with names of no place of
    // ours, or one beyond the size limits gives error() and no files.
    StagedRestore(const std::filesystem::path& archive, const Places& places);
    ~StagedRestore();
    StagedRestore(const StagedRestore&) = delete;
    StagedRestore& operator=(const StagedRestore&) = delete;

    const std::string& error() const { return error_; }
    const std::vector<File>& files() const { return files_; }

    // Puts every staged file in place of its target: all of them or, when one fails, none
    // (the files replaced so far are put back), also across a crash (restore_install.h).
    // nullopt on success, else what went wrong. beforeStep: see installReplacements.
    std::optional<std::string> install(const std::function<void()>& beforeStep = {}) const;

    // Limits against archives that would fill the disk.
    static constexpr std::size_t kMaxFiles = 100000;
    static constexpr std::uint64_t kMaxBytes = std::uint64_t{1} << 30;

private:
    void unpack(const std::filesystem::path& archive, const Places& places);

    std::filesystem::path journal_;
    std::filesystem::path folder_;
    std::vector<File> files_;
    std::string error_;
};

}  // namespace orvoca::backup
