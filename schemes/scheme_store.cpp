// SPDX-License-Identifier: GPL-3.0-or-later
#include "schemes/scheme_store.h"

#include <atomic>
#include <cstdio>
#include <system_error>
#include <unordered_map>

#include "platform/text.h"
#include "schemes/scheme_database.h"
#include "schemes/sqlite_statement.h"

namespace orvoca {
namespace {

bool fitsFields(std::string_view voiceText, std::string_view commandText) {
    return codePage936Width(voiceText) <= kVoiceTextWidth &&
           codePage936Width(commandText) <= kCommandTextWidth;
}

// ".fga" in any case: files copied from Windows often carry it in capitals.
bool hasSchemeExtension(std::string_view fileName) {
    if (fileName.size() <= 4) return false;
    const std::string_view extension = fileName.substr(fileName.size() - 4);
    for (std::size_t i = 0; i < 4; ++i) {
        const char c = extension[i];
        const char lower = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
        if (lower != ".fga"[i]) return false;
    }
    return true;
}

// Counts the openings of scheme files in this process, in every store: a handle found under one
// opening is refused under any other, even of the same file by another store.
std::atomic<std::uint64_t> openings{0};

}  // namespace

// Where findEntry looks: the first entry of each voice text, in file order.
struct FirstEntry {
    long long rowid;
    std::string commandText;
};

// The open scheme file and the statements every entry operation runs (prepared once).
struct SchemeStore::Connection {
    explicit Connection(SqliteConnection opened)
        : db(std::move(opened)),
          all(db.get(), "SELECT \"语音文字\", \"执行命令\" FROM entries ORDER BY rowid"),
          // Only text values: a number or blob put in by another tool never equals a phrase.
          firsts(db.get(),
                 "SELECT rowid, \"语音文字\", \"执行命令\" FROM entries "
                 "WHERE typeof(\"语音文字\") = 'text' ORDER BY rowid"),
          version(db.get(), "PRAGMA data_version"),
          append(db.get(), "INSERT INTO entries (\"语音文字\", \"执行命令\") VALUES (?1, ?2)"),
          // Only while the row holds what the handle was found with, compared as findEntry read
          // it (a NULL command reads as empty text) and byte for byte, whatever collation the
          // file declares.
          replace(db.get(),
                  "UPDATE entries SET \"语音文字\" = ?1, \"执行命令\" = ?2 WHERE rowid = ?3 "
                  "AND \"语音文字\" = ?4 COLLATE BINARY "
                  "AND ifnull(CAST(\"执行命令\" AS TEXT), '') = ?5 COLLATE BINARY"),
          remove(db.get(),
                 "DELETE FROM entries WHERE rowid = ?1 "
                 "AND \"语音文字\" = ?2 COLLATE BINARY "
                 "AND ifnull(CAST(\"执行命令\" AS TEXT), '') = ?3 COLLATE BINARY") {}

    bool prepared() const {
        return all.prepared() && firsts.prepared() && version.prepared() && append.prepared() &&
               replace.prepared() && remove.prepared();
    }
    // True when the statement ran and changed exactly one row.
    bool changedOneRow(SqliteRun& run) {
        return !run.nextRow() && !run.failed() && sqlite3_changes(db.get()) == 1;
    }

    // The lookup table, current with the file: SQLite's data version moves with every commit
    // of another connection (another process included), so a table read before it moved is
    // read again. The file keeps no index of its own; this is what keeps a lookup from
    // scanning every entry. Null when the file cannot be read.
    const std::unordered_map<std::string, FirstEntry>* firstEntries() {
        std::optional<long long> current;
        {
            SqliteRun run(version);
            if (run.nextRow()) current = run.integer(0);
        }
        if (!current) return nullptr;
        if (readAtVersion && *readAtVersion == *current) return &byVoiceText;
        const auto expected = byVoiceText.size();
        byVoiceText.clear();
        byVoiceText.reserve(expected);
        readAtVersion.reset();
        SqliteRun run(firsts);
        while (run.nextRow()) byVoiceText.try_emplace(run.text(1), run.integer(0), run.text(2));
        if (run.failed()) return nullptr;
        readAtVersion = current;
        return &byVoiceText;
    }
    // After a change of ours, which SQLite's data version does not count.
    void appended(std::string_view voiceText, std::string_view commandText) {
        if (readAtVersion)
            byVoiceText.try_emplace(std::string(voiceText), sqlite3_last_insert_rowid(db.get()),
                                    std::string(commandText));
    }
    void changed() { readAtVersion.reset(); }

    SqliteConnection db;  // declared first: the statements are finalised before it closes
    SqliteStatement all, firsts, version, append, replace, remove;
    std::unordered_map<std::string, FirstEntry> byVoiceText;
    std::optional<long long> readAtVersion;  // the data version byVoiceText was read at
};

SchemeStore::SchemeStore(DataPaths paths) : paths_(std::move(paths)) {}
SchemeStore::~SchemeStore() = default;

std::filesystem::path SchemeStore::schemeFolder(std::string_view languageCode) const {
    return paths_.schemeFolder(languageCode);
}

std::vector<std::string> SchemeStore::listSchemes(std::string_view languageCode) const {
    std::vector<std::string> names;
    if (languageCode.empty() || !isPlainFileName(languageCode)) return names;
    std::error_code ec;
    std::filesystem::directory_iterator it(schemeFolder(languageCode), ec), end;
    for (; !ec && it != end; it.increment(ec)) {
        const std::string fileName = utf8FromPath(it->path().filename());
        if (!hasSchemeExtension(fileName) || !it->is_regular_file(ec)) continue;
        // Only names that load and delete accept: "...fga" would be the scheme "..".
        std::string name = fileName.substr(0, fileName.size() - 4);
        if (isPlainFileName(name)) names.push_back(std::move(name));
    }
    return names;
}

bool SchemeStore::createScheme(std::string_view languageCode, std::string_view name) {
    const auto file = paths_.schemeFile(languageCode, name);
    if (file.empty()) return false;
    // "x": fails when the file exists, so an existing scheme is never touched.
    std::FILE* created = std::fopen(file.c_str(), "wx");
    if (created == nullptr) return false;
    std::fclose(created);
    if (writeEmptySchemeLayout(file)) return true;
    std::error_code ec;
    std::filesystem::remove(file, ec);  // ours, created empty a moment ago
    return false;
}

bool SchemeStore::openScheme(const std::filesystem::path& file) {
    closeScheme();
    SqliteConnection db = openSchemeDatabase(file);
    if (!db) return false;
    auto connection = std::make_unique<Connection>(std::move(db));
    // A table without rowids passes the layout check but cannot keep file order.
    if (!connection->prepared()) return false;
    connection_ = std::move(connection);
    opening_ = ++openings;
    return true;
}

void SchemeStore::closeScheme() {
    connection_.reset();
    opening_ = 0;
}

bool SchemeStore::isOpen() const {
    return connection_ != nullptr;
}

bool SchemeStore::deleteScheme(std::string_view languageCode, std::string_view name) {
    const auto file = paths_.schemeFile(languageCode, name);
    if (file.empty()) return false;
    std::error_code ec;
    // remove() would also take an empty folder of that name, which is no scheme.
    if (std::filesystem::is_directory(file, ec)) return false;
    return std::filesystem::remove(file, ec);
}

std::vector<CommandEntry> SchemeStore::entries() const {
    std::vector<CommandEntry> result;
    if (!connection_) return result;
    SqliteRun run(connection_->all);
    while (run.nextRow()) result.push_back({run.text(0), run.text(1)});
    return result;
}

std::optional<EntryHandle> SchemeStore::findEntry(std::string_view voiceText) const {
    if (!connection_) return std::nullopt;
    const auto* firsts = connection_->firstEntries();
    if (firsts == nullptr) return std::nullopt;
    const auto found = firsts->find(std::string(voiceText));
    if (found == firsts->end()) return std::nullopt;
    return EntryHandle(opening_, found->second.rowid,
                       {std::string(voiceText), found->second.commandText});
}

bool SchemeStore::appendEntry(std::string_view voiceText, std::string_view commandText) {
    if (!connection_ || !fitsFields(voiceText, commandText)) return false;
    SqliteRun run(connection_->append);
    if (!run.bind(1, voiceText) || !run.bind(2, commandText) || !connection_->changedOneRow(run))
        return false;
    connection_->appended(voiceText, commandText);
    return true;
}

bool SchemeStore::appendEntries(const std::vector<CommandEntry>& entries) {
    if (!connection_) return false;
    for (const auto& entry : entries) {
        if (!fitsFields(entry.voiceText, entry.commandText)) return false;
    }
    sqlite3* db = connection_->db.get();
    // IMMEDIATE takes the write lock at once (waiting out another writer within the busy time),
    // so the transaction cannot fail later for want of it.
    if (sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) return false;
    bool written = true;
    for (const auto& entry : entries) {
        SqliteRun run(connection_->append);
        written = run.bind(1, entry.voiceText) && run.bind(2, entry.commandText) &&
                  connection_->changedOneRow(run);
        if (!written) break;
    }
    written = written && sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
    // A failed COMMIT may leave the transaction open; a failed write may have ended it already.
    if (!written && !sqlite3_get_autocommit(db))
        sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    connection_->changed();
    return written;
}

bool SchemeStore::holdsOpening(const EntryHandle& found) const {
    return connection_ && found.opening_ == opening_;
}

bool SchemeStore::replaceEntry(const EntryHandle& found, std::string_view voiceText,
                               std::string_view commandText) {
    if (!holdsOpening(found) || !fitsFields(voiceText, commandText)) return false;
    SqliteRun run(connection_->replace);
    const bool replaced = run.bind(1, voiceText) && run.bind(2, commandText) &&
                          run.bind(3, found.row_) && run.bind(4, found.entry_.voiceText) &&
                          run.bind(5, found.entry_.commandText) && connection_->changedOneRow(run);
    connection_->changed();
    return replaced;
}

bool SchemeStore::removeEntry(const EntryHandle& found) {
    if (!holdsOpening(found)) return false;
    SqliteRun run(connection_->remove);
    const bool removed = run.bind(1, found.row_) && run.bind(2, found.entry_.voiceText) &&
                         run.bind(3, found.entry_.commandText) && connection_->changedOneRow(run);
    connection_->changed();
    return removed;
}

}  // namespace orvoca
