// SPDX-License-Identifier: GPL-3.0-or-later
#include "schemes/scheme_database.h"

#include <string>
#include <system_error>

#include "schemes/sqlite_statement.h"

namespace orvoca {
namespace {

// Another process may hold the file's lock for a moment; wait for it rather than fail.
constexpr int kBusyTimeoutMs = 5000;

// An absolute path is never read as a "file:" URI, whatever SQLite was built with.
SqliteConnection connect(const std::filesystem::path& file) {
    std::error_code ec;
    const auto absolute = std::filesystem::absolute(file, ec);
    if (ec) return nullptr;
    sqlite3* raw = nullptr;
    const int rc = sqlite3_open_v2(absolute.c_str(), &raw, SQLITE_OPEN_READWRITE, nullptr);
    SqliteConnection db(raw);
    if (rc != SQLITE_OK) return nullptr;
    sqlite3_busy_timeout(db.get(), kBusyTimeoutMs);
    // The file comes from anywhere: no SQL may write its schema, nor may the schema it holds
    // call functions with side effects.
    const int settings[][2] = {{SQLITE_DBCONFIG_DEFENSIVE, 1},
                               {SQLITE_DBCONFIG_WRITABLE_SCHEMA, 0},
                               {SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0}};
    for (const auto& [option, value] : settings) {
        if (sqlite3_db_config(db.get(), option, value, static_cast<int*>(nullptr)) != SQLITE_OK)
            return nullptr;
    }
    // Removed entries are overwritten with zeros, not left readable in free pages.
    if (sqlite3_exec(db.get(), "PRAGMA secure_delete = ON", nullptr, nullptr, nullptr) != SQLITE_OK)
        return nullptr;
    return db;
}

// Exactly one object in the file: the table, with exactly the two TEXT columns in order. Names
// starting with "sqlite_" count too: SQLite loads such a trigger when it was written into the
// schema by hand.
bool hasSchemeLayout(sqlite3* db) {
    SqliteStatement objects(db, "SELECT type, name FROM sqlite_schema");
    if (!objects.prepared()) return false;  // no SQLite database
    int count = 0;
    {
        SqliteRun run(objects);
        while (run.nextRow()) {
            if (run.text(0) != "table" || run.text(1) != "entries") return false;
            ++count;
        }
        if (run.failed() || count != 1) return false;
    }
    // table_xinfo, not table_info: that one leaves generated columns out.
    SqliteStatement columns(db, "SELECT name, upper(type) FROM pragma_table_xinfo('entries')");
    if (!columns.prepared()) return false;
    const char* const expected[] = {"语音文字", "执行命令"};
    int column = 0;
    SqliteRun run(columns);
    while (run.nextRow()) {
        if (column >= 2 || run.text(0) != expected[column] || run.text(1) != "TEXT") return false;
        ++column;
    }
    return !run.failed() && column == 2;
}

}  // namespace

bool writeEmptySchemeLayout(const std::filesystem::path& emptyFile) {
    SqliteConnection db = connect(emptyFile);
    // auto_vacuum must be set before the first table: it makes the file shrink on every removal.
    return db && sqlite3_exec(db.get(),
                              "PRAGMA auto_vacuum = FULL;"
                              "CREATE TABLE entries (\"语音文字\" TEXT, \"执行命令\" TEXT)",
                              nullptr, nullptr, nullptr) == SQLITE_OK;
}

SqliteConnection openSchemeDatabase(const std::filesystem::path& file) {
    std::error_code ec;
    // Only a regular file: SQLite would wait forever on a pipe and fails late on a folder.
    if (!std::filesystem::is_regular_file(file, ec)) return nullptr;
    SqliteConnection db = connect(file);
    if (!db || !hasSchemeLayout(db.get())) return nullptr;
    return db;
}

}  // namespace orvoca
