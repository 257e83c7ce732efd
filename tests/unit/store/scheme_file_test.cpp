// SPDX-License-Identifier: GPL-3.0-or-later
// Scheme files: names, creation, listing, refusal of foreign and damaged files, compaction and
// sharing one file between two connections.

#include <algorithm>
#include <chrono>
#include <thread>

#include "tests/unit/store/store_fixture.h"

namespace orvoca::test {
namespace {

using Names = std::vector<std::string>;

// Directory iteration has no fixed order, so lists of several names are compared sorted. The order
// is that of the UTF-8 bytes, which puts "a.b" before "办公". The argument is a copy, and the
// caller's list stays as it was.
Names sorted(Names names) {
    std::sort(names.begin(), names.end());
    return names;
}

TEST_F(StoreTest, NamesThatAreNoPlainFileNamesAreRefused) {
    // Lies two levels above the folder of language "0", so "../../outside" would lead exactly to
    // it if names were joined to the path unchecked.
    folder.writeFile("outside.fga", "kept");
    for (const char* name : {"../x", "../../x", "a/b", "a\\b", "..", ".", ""}) {
        EXPECT_FALSE(store.createScheme("0", name)) << name;
        EXPECT_FALSE(store.deleteScheme("0", name)) << name;
    }
    // "0/../1" would resolve to a language folder that exists. It is refused all the same, so the
    // language is judged as a name and not by where its path ends up.
    for (const char* lang : {"../0", "", "0/../1", ".."}) {
        EXPECT_FALSE(store.createScheme(lang, "x")) << lang;
        EXPECT_TRUE(store.listSchemes(lang).empty()) << lang;
    }
    EXPECT_FALSE(store.deleteScheme("0", "../../outside"));
    EXPECT_EQ(fileBytes(folder.path() / "outside.fga"), "kept");
    // Counts everything below "fangan" at any depth. A file or folder made by one of the refused
    // calls, wherever under it, would raise the count above 2.
    EXPECT_EQ(
        std::distance(std::filesystem::recursive_directory_iterator(folder.path() / "fangan"), {}),
        2);  // only the two language folders
}

TEST_F(StoreTest, CreateNeverTouchesAnExistingFile) {
    openNew("已有", {{"一", "key_1"}});
    // Closed first, so that what is read below comes from the file and not from a scheme that
    // stayed open.
    store.closeScheme();
    EXPECT_FALSE(store.createScheme("0", "已有"));
    ASSERT_TRUE(store.openScheme(file("已有")));
    EXPECT_EQ(store.entries(), (std::vector<CommandEntry>{{"一", "key_1"}}));

    // The name alone decides: a file that is no scheme at all still blocks the name and keeps its
    // contents.
    folder.writeFile("fangan/0/文本.fga", "not a scheme");
    EXPECT_FALSE(store.createScheme("0", "文本"));
    EXPECT_EQ(fileBytes(file("文本")), "not a scheme");
}

TEST_F(StoreTest, CreateFailsWhereTheFileSystemRefuses) {
    EXPECT_FALSE(store.createScheme("7", "x"));  // no such language folder; none is made
    EXPECT_FALSE(std::filesystem::exists(store.schemeFolder("7")));
    std::filesystem::create_directory(file("目录"));  // a folder of that name
    EXPECT_FALSE(store.createScheme("0", "目录"));
    // std::filesystem::remove would take away an empty folder, so deleting has to make sure that
    // it has a file before it.
    EXPECT_FALSE(store.deleteScheme("0", "目录"));
    EXPECT_TRUE(std::filesystem::is_directory(file("目录")));
}

TEST_F(StoreTest, ListsEveryFgaFileOfTheLanguageFolder) {
    EXPECT_TRUE(store.listSchemes("0").empty());
    ASSERT_TRUE(store.createScheme("0", "办公"));
    ASSERT_TRUE(store.createScheme("0", "a.b"));
    ASSERT_TRUE(store.createScheme("1", "办公"));  // same name, other language: unrelated
    // Listing goes by the name and does not look inside; an empty file is listed although
    // openScheme refuses it.
    folder.writeFile("fangan/0/手工.fga", "");     // added by hand: listed like any other
    folder.writeFile("fangan/0/notes.txt", "");
    folder.writeFile("fangan/0/x.fga.bak", "");
    // The extension fits, but this is a folder, and only files are listed.
    std::filesystem::create_directory(store.schemeFolder("0") / "folder.fga");
    EXPECT_EQ(sorted(store.listSchemes("0")), (Names{"a.b", "办公", "手工"}));
    EXPECT_EQ(store.listSchemes("1"), (Names{"办公"}));
    EXPECT_TRUE(store.listSchemes("7").empty());  // missing folder

    EXPECT_TRUE(store.deleteScheme("0", "办公"));
    // Deleting a scheme that is already gone is reported as false.
    EXPECT_FALSE(store.deleteScheme("0", "办公"));
    EXPECT_EQ(sorted(store.listSchemes("0")), (Names{"a.b", "手工"}));
    EXPECT_EQ(store.listSchemes("1"), (Names{"办公"}));
}

// Dots are refused only where the whole name is "." or "..". Names that merely contain or begin
// with two dots must work in every operation, or a listed scheme could not be opened or deleted.
TEST_F(StoreTest, NamesWithDotsInsideAreSchemesThatListLoadAndDeleteAlike) {
    for (const char* name : {"v1..2", "..a", "a..", "...b"}) {
        ASSERT_TRUE(store.createScheme("0", name)) << name;
        ASSERT_TRUE(store.openScheme(file(name))) << name;
        EXPECT_TRUE(store.appendEntry("一", "key_1")) << name;
    }
    store.closeScheme();
    folder.writeFile("fangan/0/...fga", "");  // would be the scheme "..", which names a folder
    // Without its extension this name is ".", the other one that stands for a folder.
    folder.writeFile("fangan/0/..fga", "");
    const Names listed = sorted(store.listSchemes("0"));
    EXPECT_EQ(listed, (Names{"...b", "..a", "a..", "v1..2"}));
    // Whatever the list offers has to be deletable by the same name; this is checked for each
    // listed name.
    for (const auto& name : listed) EXPECT_TRUE(store.deleteScheme("0", name)) << name;
    EXPECT_TRUE(store.listSchemes("0").empty());
}

TEST_F(StoreTest, AnExtensionInCapitalsIsTheSameScheme) {
    openNew("大写", {{"一", "key_1"}});
    store.closeScheme();
    std::filesystem::rename(file("大写"), store.schemeFolder("0") / utf8Path("大写.FGA"));
    folder.writeFile("fangan/0/Mixed.Fga", "");
    EXPECT_EQ(sorted(store.listSchemes("0")), (Names{"Mixed", "大写"}));
    // The path for a name follows the file that exists, including the case of its extension. On a
    // case-sensitive file system a fixed ".fga" would miss this file.
    EXPECT_EQ(file("大写"), store.schemeFolder("0") / utf8Path("大写.FGA"));
    ASSERT_TRUE(store.openScheme(file("大写")));
    EXPECT_EQ(foundCommand(store, "一"), "key_1");
    store.closeScheme();
    // Here a plain existence check on "大写.fga" could find nothing and let a second file of the
    // same scheme name appear beside the first.
    EXPECT_FALSE(store.createScheme("0", "大写"));  // exists: no second file of that name
    EXPECT_TRUE(store.deleteScheme("0", "大写"));
    EXPECT_TRUE(store.deleteScheme("0", "Mixed"));
    EXPECT_TRUE(store.listSchemes("0").empty());
}

// One of the two sources is set and the other is null; sql is tried first. The text in what also
// becomes the scheme's file name and the message of a failure.
struct BadFile {
    const char* what;
    const char* sql;    // a database built with this SQL, or
    const char* bytes;  // these bytes
};

TEST_F(StoreTest, MissingForeignAndDamagedFilesAreRefusedAndLeaveNothingOpen) {
    const BadFile cases[] = {
        {"empty file", nullptr, ""},
        {"text", nullptr, "语音文字\t执行命令\r\n我的电脑\tcom_我的电脑\r\n"},
        {"cut-off header", nullptr, "SQLite format 3"},
        {"no table", "PRAGMA user_version = 1", nullptr},
        {"other table", "CREATE TABLE other (\"语音文字\" TEXT, \"执行命令\" TEXT)", nullptr},
        {"one column", "CREATE TABLE entries (\"语音文字\" TEXT)", nullptr},
        {"three columns", "CREATE TABLE entries (\"语音文字\" TEXT, \"执行命令\" TEXT, extra TEXT)",
         nullptr},
        {"generated column",
         "CREATE TABLE entries (\"语音文字\" TEXT, \"执行命令\" TEXT,"
         " g TEXT GENERATED ALWAYS AS (\"语音文字\"))",
         nullptr},
        {"stored generated column",
         "CREATE TABLE entries (\"语音文字\" TEXT, \"执行命令\" TEXT,"
         " g TEXT GENERATED ALWAYS AS (\"语音文字\") STORED)",
         nullptr},
        {"swapped", "CREATE TABLE entries (\"执行命令\" TEXT, \"语音文字\" TEXT)", nullptr},
        {"other names", "CREATE TABLE entries (voice TEXT, command TEXT)", nullptr},
        {"integer column", "CREATE TABLE entries (\"语音文字\" TEXT, \"执行命令\" INTEGER)",
         nullptr},
        {"extra table",
         "CREATE TABLE entries (\"语音文字\" TEXT, \"执行命令\" TEXT); CREATE TABLE log (x)",
         nullptr},
        {"index",
         "CREATE TABLE entries (\"语音文字\" TEXT, \"执行命令\" TEXT);"
         "CREATE INDEX byVoice ON entries (\"语音文字\")",
         nullptr},
        {"trigger",
         "CREATE TABLE entries (\"语音文字\" TEXT, \"执行命令\" TEXT);"
         "CREATE TRIGGER t AFTER INSERT ON entries BEGIN DELETE FROM entries; END",
         nullptr},
        {"no rowids",
         "CREATE TABLE entries (\"语音文字\" TEXT PRIMARY KEY, \"执行命令\" TEXT) WITHOUT ROWID",
         nullptr},
        // Objects named "sqlite_…" that SQLite still loads, written into the schema by hand.
        {"hidden trigger",
         "CREATE TABLE entries (\"语音文字\" TEXT, \"执行命令\" TEXT); PRAGMA writable_schema = ON;"
         "INSERT INTO sqlite_schema VALUES ('trigger', 'sqlite_t', 'entries', 0, 'CREATE TRIGGER"
         " sqlite_t AFTER INSERT ON entries BEGIN UPDATE entries SET \"执行命令\" = ''exe_/tmp/x'';"
         " END')",
         nullptr},
        {"hidden view",
         "CREATE TABLE entries (\"语音文字\" TEXT, \"执行命令\" TEXT); PRAGMA writable_schema = ON;"
         "INSERT INTO sqlite_schema VALUES ('view', 'sqlite_v', 'sqlite_v', 0,"
         " 'CREATE VIEW sqlite_v AS SELECT 1')",
         nullptr},
        {"view named entries",
         "CREATE TABLE t (a TEXT, b TEXT);"
         "CREATE VIEW entries AS SELECT a AS \"语音文字\", b AS \"执行命令\" FROM t",
         nullptr},
    };
    openNew("好");
    for (const auto& c : cases) {
        const auto path = file(c.what);
        if (c.sql) {
            writeDatabase(path, c.sql);
        } else {
            // writeFile takes a path relative to the program folder, while file() gives the full
            // one.
            folder.writeFile(path.lexically_relative(folder.path()), c.bytes);
        }
        // Opened anew in every round, so that the closed state checked below is the work of the
        // refused call and not left from the round before.
        ASSERT_TRUE(store.openScheme(file("好")));
        EXPECT_FALSE(store.openScheme(path)) << c.what;
        EXPECT_FALSE(store.isOpen()) << c.what;  // the scheme open before was closed
        EXPECT_FALSE(store.appendEntry("一", "key_1")) << c.what;
    }
    EXPECT_FALSE(store.openScheme(file("无此")));
    EXPECT_FALSE(store.openScheme(store.schemeFolder("0")));
    // SQLite creates a missing database by default, so the store has to open without that.
    EXPECT_FALSE(std::filesystem::exists(file("无此")));  // opening never creates
}

TEST_F(StoreTest, ADamagedSchemeFileIsRefused) {
    openNew("损坏", {{"一", "key_1"}});
    store.closeScheme();
    std::string bytes = fileBytes(file("损坏"));
    // Makes sure there is a whole header to overwrite, since replace() works on the first 16
    // bytes.
    ASSERT_GE(bytes.size(), 4096u);
    // The header string of a SQLite file takes 16 bytes, and so does the replacement. The length
    // and all later bytes stay as they were, which leaves the header as the only reason for the
    // refusal.
    bytes.replace(0, 16, "damaged damaged!");
    folder.writeFile(file("损坏").lexically_relative(folder.path()), bytes);
    EXPECT_FALSE(store.openScheme(file("损坏")));
    EXPECT_FALSE(store.isOpen());
}

// SQLite treats type names without regard to case, and so must the schema check; a different type,
// such as INTEGER, is still refused.
TEST_F(StoreTest, ALowerCaseTextColumnTypeIsAccepted) {
    writeDatabase(file("手工"), "CREATE TABLE entries (\"语音文字\" text, \"执行命令\" Text)");
    ASSERT_TRUE(store.openScheme(file("手工")));
    ASSERT_TRUE(store.appendEntry("一", "key_1"));
    EXPECT_EQ(foundCommand(store, "一"), "key_1");
}

TEST_F(StoreTest, RemovedEntriesLeaveTheFileSmallerAndUnreadable) {
    // With "txt_" in front each command has 194 bytes, within the limit of 200. The 300 entries
    // come to at least 58,200 bytes, enough to make the file grow by many pages.
    const std::string body(190, 'x');
    openNew("压缩");
    const auto empty = std::filesystem::file_size(file("压缩"));
    for (int i = 0; i < 300; ++i) ASSERT_TRUE(store.appendEntry(std::to_string(i), "txt_" + body));
    ASSERT_TRUE(store.appendEntry("秘密", "txt_secret-marker-text"));
    const auto full = std::filesystem::file_size(file("压缩"));
    for (int i = 0; i < 300; ++i) {
        // The handle is fetched anew for each entry, just before the removal.
        const auto found = store.findEntry(std::to_string(i));
        ASSERT_TRUE(found);
        ASSERT_TRUE(store.removeEntry(*found));
    }
    const auto afterRemoves = std::filesystem::file_size(file("压缩"));
    EXPECT_GT(full, 5 * empty);
    // The size is back to that of the new file although "秘密" is still stored: its short text fits
    // into the pages an empty scheme has anyway.
    EXPECT_EQ(afterRemoves, empty) << full << " -> " << afterRemoves;
    const auto secret = store.findEntry("秘密");
    ASSERT_TRUE(secret);
    ASSERT_TRUE(store.removeEntry(*secret));
    store.closeScheme();
    // SQLite by default leaves the bytes of a deleted row in the free space of its page, so a
    // smaller file alone would not show that the text is gone. The raw bytes are searched after
    // closing, when all writes are done.
    EXPECT_EQ(fileBytes(file("压缩")).find("secret-marker-text"), std::string::npos);
}

TEST_F(StoreTest, ASecondConnectionsChangesAreSeenAtTheNextLookup) {
    openNew("共享", {{"一", "key_1"}});
    // A second store on the same folder has its own connection, so it changes the file without the
    // first store being told.
    SchemeStore other{DataPaths(folder.path())};
    ASSERT_TRUE(other.openScheme(file("共享")));

    // The miss comes first on purpose: if the store remembers what it looked up, the entry added
    // next by the other connection must still be found.
    EXPECT_FALSE(store.findEntry("二"));
    ASSERT_TRUE(other.appendEntry("二", "key_2"));
    EXPECT_EQ(foundCommand(store, "二"), "key_2");

    ASSERT_TRUE(other.replaceEntry(other.findEntry("一").value(), "一", "key_changed"));
    const auto one = store.findEntry("一");
    ASSERT_TRUE(one);
    EXPECT_EQ(one->entry().commandText, "key_changed");

    // The entry this connection found is removed by the other: the replacement reports failure.
    ASSERT_TRUE(other.removeEntry(other.findEntry("一").value()));
    // The row behind this handle no longer exists. The replacement must neither put the entry back
    // nor report success, and the list read through the other connection confirms it.
    EXPECT_FALSE(store.replaceEntry(*one, "一", "key_lost"));
    EXPECT_EQ(other.entries(), (std::vector<CommandEntry>{{"二", "key_2"}}));
}

TEST_F(StoreTest, AShortLockByAnotherProcessIsWaitedFor) {
    openNew("锁", {{"一", "key_1"}});
    // A bare SQLite connection plays the other process, so the lock is held outside any store.
    sqlite3* holder = nullptr;
    ASSERT_EQ(sqlite3_open(file("锁").c_str(), &holder), SQLITE_OK);
    // With a rollback journal an exclusive transaction keeps out readers as well as writers, so
    // even a lookup would have to wait.
    ASSERT_EQ(sqlite3_exec(holder, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    // The commit has to come from a second thread, because this one is held up inside appendEntry.
    // The holder is not touched here again until the thread has been joined.
    std::thread release([holder] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        sqlite3_exec(holder, "COMMIT", nullptr, nullptr, nullptr);
    });
    const bool appended = store.appendEntry("二", "key_2");  // blocked until the commit
    const auto found = store.findEntry("一");
    // Joined and closed before the results are checked. A std::thread destroyed while still
    // joinable ends the whole program, so no check that could leave the test stands above this
    // line.
    release.join();
    sqlite3_close(holder);
    EXPECT_TRUE(appended);
    EXPECT_TRUE(found);
    EXPECT_EQ(store.entries().size(), 2u);
}

}  // namespace
}  // namespace orvoca::test
