// SPDX-License-Identifier: GPL-3.0-or-later
// One scheme file shared with another process (the sqlite3 shell stands in for schemeeditor).

#include <gtest/gtest.h>

#include <QProcess>

#include "tests/unit/store/store_fixture.h"

namespace orvoca::test {
namespace {

TEST(TwoProcesses, ChangesAreSeenAtTheNextLookupAndAShortLockIsWaitedFor) {
    TestProgramFolder folder;
    SchemeStore store{DataPaths(folder.path())};
    ASSERT_TRUE(store.createScheme("0", "共享"));
    const auto file = QString::fromStdString(store.paths().schemeFile("0", "共享").string());
    ASSERT_TRUE(store.openScheme(store.paths().schemeFile("0", "共享")));
    ASSERT_TRUE(store.appendEntry("一", "key_1"));

    QProcess writer;
    writer.start("sqlite3", {file, "INSERT INTO entries VALUES ('二', 'key_2')"});
    ASSERT_TRUE(writer.waitForFinished(30000));
    ASSERT_EQ(writer.exitCode(), 0) << writer.readAllStandardError().toStdString();
    EXPECT_EQ(foundCommand(store, "二"), "key_2");

    // The other process holds the write lock for half a second; our append waits for it.
    QProcess holder;
    holder.start("sqlite3", {file});
    ASSERT_TRUE(holder.waitForStarted(30000));
    holder.write(
        "BEGIN EXCLUSIVE;\n"
        "INSERT INTO entries VALUES ('三', 'key_3');\n"
        "SELECT 'locked';\n"
        ".shell sleep 0.5\n"
        "COMMIT;\n");
    holder.closeWriteChannel();
    while (!holder.readAllStandardOutput().contains("locked")) {
        ASSERT_TRUE(holder.waitForReadyRead(30000)) << holder.readAllStandardError().toStdString();
    }
    EXPECT_TRUE(store.appendEntry("四", "key_4"));
    ASSERT_TRUE(holder.waitForFinished(30000));
    EXPECT_EQ(holder.exitCode(), 0) << holder.readAllStandardError().toStdString();
    EXPECT_EQ(store.entries(),
              (std::vector<CommandEntry>{
                  {"一", "key_1"}, {"二", "key_2"}, {"三", "key_3"}, {"四", "key_4"}}));
}

}  // namespace
}  // namespace orvoca::test
