// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A scheme store over a temporary program folder, and a way to write foreign SQLite files.

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "schemes/scheme_store.h"
#include "tests/support/test_program_folder.h"

namespace orvoca::test {

class StoreTest : public ::testing::Test {
protected:
    TestProgramFolder folder;
    SchemeStore store{DataPaths(folder.path())};

    std::filesystem::path file(std::string_view name, std::string_view lang = "0") const {
        return store.paths().schemeFile(lang, name);
    }

    // Creates and opens a Chinese scheme holding these entries, in this order.
    void openNew(std::string_view name, const std::vector<CommandEntry>& entries = {}) {
        ASSERT_TRUE(store.createScheme("0", name));
        ASSERT_TRUE(store.openScheme(file(name)));
        for (const auto& e : entries) ASSERT_TRUE(store.appendEntry(e.voiceText, e.commandText));
    }
};

// A database made by other means: runs the SQL on a new file.
inline void writeDatabase(const std::filesystem::path& path, const char* sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sql;
    sqlite3_close(db);
}

// The command text of the entry findEntry finds, or "<not found>".
inline std::string foundCommand(const SchemeStore& store, std::string_view voiceText) {
    const auto found = store.findEntry(voiceText);
    return found ? found->entry().commandText : "<not found>";
}

inline std::string fileBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

}  // namespace orvoca::test
