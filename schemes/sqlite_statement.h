// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A prepared SQLite statement kept for the life of a connection, and one run of it.

#include <sqlite3.h>

#include <string>
#include <string_view>

namespace orvoca {

class SqliteStatement {
public:
    // Not prepared() when SQLite refuses the text (for instance a table or column that is missing).
    SqliteStatement(sqlite3* db, std::string_view sql);
    ~SqliteStatement();
    SqliteStatement(const SqliteStatement&) = delete;
    SqliteStatement& operator=(const SqliteStatement&) = delete;

    bool prepared() const { return statement_ != nullptr; }
    sqlite3_stmt* get() const { return statement_; }

private:
    sqlite3_stmt* statement_ = nullptr;
};

// One run of a statement. The statement is reset when the run ends, so no read transaction
// outlives the call and the next run sees what another connection wrote meanwhile.
class SqliteRun {
public:
    explicit SqliteRun(const SqliteStatement& statement) : statement_(statement.get()) {}
    ~SqliteRun();
    SqliteRun(const SqliteRun&) = delete;
    SqliteRun& operator=(const SqliteRun&) = delete;

    // Parameters count from 1, as in SQL's ?1.
    bool bind(int parameter, std::string_view text);
    bool bind(int parameter, long long value);
    // True while a row is there; false at the end and on failure (see failed()).
    bool nextRow();
    bool failed() const { return failed_; }
    // A NULL value reads as empty text.
    std::string text(int column) const;
    long long integer(int column) const;

private:
    sqlite3_stmt* statement_;
    bool failed_ = false;
};

}  // namespace orvoca
