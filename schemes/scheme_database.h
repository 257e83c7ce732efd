// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The SQLite layout of a scheme file: creating one and opening one that has exactly that layout.

#include <sqlite3.h>

#include <filesystem>
#include <memory>

namespace orvoca {

struct SqliteCloser {
    void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
using SqliteConnection = std::unique_ptr<sqlite3, SqliteCloser>;

// Writes the empty table into a file that was just created empty. False when SQLite fails.
bool writeEmptySchemeLayout(const std::filesystem::path& emptyFile);

// Opens the file for reading and writing; null when it is missing, no SQLite database, or holds
// anything but the table "entries" with the two TEXT columns.
SqliteConnection openSchemeDatabase(const std::filesystem::path& file);

}  // namespace orvoca
