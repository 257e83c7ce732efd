// SPDX-License-Identifier: GPL-3.0-or-later
#include "schemes/sqlite_statement.h"

namespace orvoca {

SqliteStatement::SqliteStatement(sqlite3* db, std::string_view sql) {
    if (sqlite3_prepare_v3(db, sql.data(), static_cast<int>(sql.size()), SQLITE_PREPARE_PERSISTENT,
                           &statement_, nullptr) != SQLITE_OK) {
        sqlite3_finalize(statement_);
        statement_ = nullptr;
    }
}

SqliteStatement::~SqliteStatement() {
    sqlite3_finalize(statement_);
}

SqliteRun::~SqliteRun() {
    sqlite3_reset(statement_);
    sqlite3_clear_bindings(statement_);
}

bool SqliteRun::bind(int parameter, std::string_view text) {
    // SQLITE_TRANSIENT: SQLite takes its own copy, the view need not outlive the run. An empty
    // view may have no data pointer, which SQLite would store as NULL instead of empty text.
    const bool ok = sqlite3_bind_text(statement_, parameter, text.empty() ? "" : text.data(),
                                      static_cast<int>(text.size()), SQLITE_TRANSIENT) == SQLITE_OK;
    failed_ = failed_ || !ok;
    return ok;
}

bool SqliteRun::bind(int parameter, long long value) {
    const bool ok = sqlite3_bind_int64(statement_, parameter, value) == SQLITE_OK;
    failed_ = failed_ || !ok;
    return ok;
}

bool SqliteRun::nextRow() {
    if (failed_) return false;
    const int rc = sqlite3_step(statement_);
    if (rc == SQLITE_ROW) return true;
    failed_ = rc != SQLITE_DONE;
    return false;
}

std::string SqliteRun::text(int column) const {
    const auto* bytes = static_cast<const char*>(sqlite3_column_blob(statement_, column));
    const int size = sqlite3_column_bytes(statement_, column);
    return bytes ? std::string(bytes, static_cast<std::size_t>(size)) : std::string();
}

long long SqliteRun::integer(int column) const {
    return sqlite3_column_int64(statement_, column);
}

}  // namespace orvoca
