// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Scheme files: SQLite databases with one table "entries" of the two TEXT columns "语音文字"
// and "执行命令". File order is rowid order. No exception crosses this interface.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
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

// One entry of the open scheme as findEntry found it, for replaceEntry and removeEntry: its row,
// the values it held, and which opening of a scheme it came from. Those refuse it once the row no
// longer holds these values (another change, or another process, came first) or the scheme was
// closed since, so a handle never acts on another entry. Only the store makes one.
class EntryHandle {
public:
    const CommandEntry& entry() const { return entry_; }

private:
    friend class SchemeStore;
    EntryHandle(std::uint64_t opening, long long row, CommandEntry entry)
        : opening_(opening), row_(row), entry_(std::move(entry)) {}
    std::uint64_t opening_;
    long long row_;
    CommandEntry entry_;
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
    // The first entry in file order whose voice text equals the argument byte for byte.
    std::optional<EntryHandle> findEntry(std::string_view voiceText) const;
    // False when no scheme is open, a value is wider than its field, or the write fails.
    bool appendEntry(std::string_view voiceText, std::string_view commandText);
    // All of them after the last one, in order, in one transaction: either all are written or,
    // when no scheme is open, a value is wider than its field or a write fails, none (false).
    bool appendEntries(const std::vector<CommandEntry>& entries);
    // Overwrite / remove the handle's entry; false when the handle is refused (see EntryHandle),
    // a value is wider than its field or the write fails. After a replacement the handle is
    // refused too: the entry no longer holds what it was found with.
    bool replaceEntry(const EntryHandle& found, std::string_view voiceText,
                      std::string_view commandText);
    bool removeEntry(const EntryHandle& found);

private:
    struct Connection;
    // The handle comes from the scheme open now.
    bool holdsOpening(const EntryHandle& found) const;

    DataPaths paths_;
    std::unique_ptr<Connection> connection_;
    std::uint64_t opening_ = 0;  // of the open scheme; 0 while none is open
};

}  // namespace orvoca
