// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Scheme files: SQLite databases with one table "entries" of the two TEXT columns "语音文字"
// and "执行命令". File order is rowid order. No exception crosses this interface.

#include <cstddef>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "schemes/command_type.h"
#include "schemes/data_paths.h"

namespace orvoca {

// Field widths in code page 936 bytes; a longer value is refused, not cut.
inline constexpr std::size_t kVoiceTextWidth = 12;
inline constexpr std::size_t kCommandTextWidth = 200;

struct CommandEntry {
    std::string voiceText;
    std::string commandText;
    bool operator==(const CommandEntry&) const = default;
};

class SchemeStore {
public:
    explicit SchemeStore(DataPaths paths);
    ~SchemeStore();
    SchemeStore(const SchemeStore&) = delete;
    SchemeStore& operator=(const SchemeStore&) = delete;

    const DataPaths& paths() const { return paths_; }

    std::filesystem::path schemeFolder(std::string_view languageCode) const;
    // Names of the folder's "*.fga" files (the extension in any case) in listing order, only
    // names that are plain file names, so that each one listed can be loaded and deleted;
    // empty for a missing folder.
    std::vector<std::string> listSchemes(std::string_view languageCode) const;
    // A new empty scheme file; false when the name is no plain file name, the file exists
    // or the file system refuses. Never touches an existing file. Does not open it.
    bool createScheme(std::string_view languageCode, std::string_view name);
    // Closes the open scheme, then opens this file; false (and nothing open) for a missing,
    // foreign or damaged file.
    bool openScheme(const std::filesystem::path& file);
    void closeScheme();
    bool isOpen() const;
    // False when nothing was deleted.
    bool deleteScheme(std::string_view languageCode, std::string_view name);

    // All entries of the open scheme in file order; empty when none is open.
    std::vector<CommandEntry> entries() const;
    // The first entry in file order whose voice text equals the argument byte for byte;
    // positions on it for replaceEntry and removeEntry.
    std::optional<CommandEntry> findEntry(std::string_view voiceText);
    // False when no scheme is open, a value is wider than its field, or the write fails.
    bool appendEntry(std::string_view voiceText, std::string_view commandText);
    // All of them after the last one, in order, in one transaction: either all are written or,
    // when no scheme is open, a value is wider than its field or a write fails, none (false).
    bool appendEntries(const std::vector<CommandEntry>& entries);
    // Overwrite / remove the entry found last; false when there is none or the write fails.
    bool replaceEntry(std::string_view voiceText, std::string_view commandText);
    bool removeEntry();

private:
    struct Connection;
    DataPaths paths_;
    std::unique_ptr<Connection> connection_;
    std::optional<long long> foundRow_;
};

}  // namespace orvoca
