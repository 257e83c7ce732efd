// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/text.h"
#include "tests/unit/commands/dispatcher_fixture.h"

namespace orvoca::test {
namespace {

using BatchTest = DispatcherTest;

// Covers the bat_ command, which reads a file from the bat folder and runs its lines as command
// texts, so that a batch can call another batch. The tests write files with writeBatch, run a
// command and compare the journal, in which the automation library and the test doubles leave
// their lines in order. Beyond plain order they cover encodings and line breaks, lines that are
// passed over, files that cannot be read, the nesting limit and names that are paths.
TEST_F(BatchTest, RunsItsLinesInOrderANestedBatchCompletelyInBetween) {
    writeBatch("外层", "key_abc\r\n\r\nbat_内层\r\n\r\nmou_l,10,20\r\n\r\n");
    writeBatch("内层", "key_{ENTER}\r\ncom_暂停1秒\r\n");
    run("bat_外层");
    EXPECT_EQ(journal(),
              (Journal{"Send\tabc", "Send\t{ENTER}", "runBuiltIn\t暂停1秒", "LeftClick\t10\t20"}));
}

// The bytes go to disk exactly as given, so a row controls the encoding, the byte order mark and
// the line breaks.
struct FileCase {
    const char* name;
    std::string bytes;
    Journal journal;
};

void PrintTo(const FileCase& c, std::ostream* os) {
    *os << c.name;
}

// DispatcherTest already is a GoogleTest fixture, so just the parameter interface is added;
// TestWithParam would bring in a second Test base.
class BatchFile : public DispatcherTest, public ::testing::WithParamInterface<FileCase> {};

// Only the line break is cut off: "key_b " sends "b" with its blank. In the Gb18030 row the single
// txt_ line accounts for the last four entries, ending in an empty setText because the clipboard
// was empty before. In SkippedLines the failing built-in is still journaled, and key_z after it
// runs.
INSTANTIATE_TEST_SUITE_P(
    Batch, BatchFile,
    ::testing::Values(
        FileCase{"CrLf", "key_a\r\n\r\nkey_b \r\n", {"Send\ta", "Send\tb "}},
        FileCase{"Lf", "key_a\n\nkey_b \n", {"Send\ta", "Send\tb "}},
        FileCase{"NoFinalBreak", "key_a\r\nkey_b", {"Send\ta", "Send\tb"}},
        FileCase{"Utf8WithBom",
                 "\xEF\xBB\xBFkey_a\r\ncom_回收站\r\n",
                 {"Send\ta", "runBuiltIn\t回收站"}},
        FileCase{"SameLineTwice", "key_x\r\nkey_x\r\n", {"Send\tx", "Send\tx"}},
        FileCase{"Gb18030",
                 *toCodePage936("com_暂停1秒\r\nkey_好\r\ntxt_中文\r\n"),
                 {"runBuiltIn\t暂停1秒", "Send\t好", "setText\t中文", "Send\t^v", "waitUntilRead",
                  "setText\t"}},
        // Empty lines, lines with no prefix and lines that fail are passed over.
        FileCase{"SkippedLines",
                 " key_x\r\nKEY_y\r\nhello\r\n\r\nkey\r\ncom_失败的命令\r\nmou_L,1,1\r\nkey_z\r\n",
                 {"runBuiltIn\t失败的命令", "Send\tz"}},
        FileCase{"Empty", "", {}}));

TEST_P(BatchFile, RunsEachLineAsACommandText) {
    const FileCase& c = GetParam();
    writeBatch("批处理", c.bytes);
    run("bat_批处理");
    EXPECT_EQ(journal(), c.journal);
}

TEST_F(BatchTest, TheGb18030FixtureIsNoUtf8) {
    // Guards the case above: the file must really be read as code page 936.
    EXPECT_FALSE(isValidUtf8(*toCodePage936("com_暂停1秒")));
}

// Running a batch must leave nothing behind, such as a nesting count, that would stop the next
// run.
TEST_F(BatchTest, RunsAgainEachTimeItIsCalled) {
    writeBatch("两次", "key_a\r\n");
    run("bat_两次");
    run("bat_两次");
    EXPECT_EQ(journal(), (Journal{"Send\ta", "Send\ta"}));
}

TEST_F(BatchTest, AMissingOrUnreadableBatchEndsTheCommandAndTheCallerGoesOn) {
    // A folder in place of the file: the name exists but has no text to read.
    std::filesystem::create_directory(folder.path() / "bat" / "文件夹");
    run("bat_没有这个文件");
    run("bat_文件夹");
    run("key_a");
    // Here the failing command is itself a line of a batch, and the line after it must still run.
    writeBatch("外层", "bat_没有这个文件\r\nkey_b\r\n");
    run("bat_外层");
    EXPECT_EQ(journal(), (Journal{"Send\ta", "Send\tb"}));
}

TEST_F(BatchTest, AMissingBatchFolderEndsTheCommand) {
    std::filesystem::remove_all(folder.path() / "bat");
    run("bat_任何");
    EXPECT_EQ(journal(), Journal{});
}

TEST_F(BatchTest, ABatchThatRunsItselfEndsAtTheNestingLimit) {
    writeBatch("自己", "key_a\r\nbat_自己\r\nkey_b\r\n");
    run("bat_自己");
    // Every level runs "a", the one below it, then "b".
    Journal expected(kBatchNestingLimit, "Send\ta");
    // The deepest level has its bat_ line refused but goes on to key_b, so there are as many "b"
    // as "a". A limit of 3 would give a, a, a, b, b, b.
    expected.insert(expected.end(), kBatchNestingLimit, "Send\tb");
    EXPECT_EQ(journal(), expected);
}

TEST_F(BatchTest, BatchesThatRunEachOtherEndAtTheNestingLimit) {
    // Nothing follows the nested call in either file, so the journal shows the way down alone.
    writeBatch("甲", "key_甲\r\nbat_乙\r\n");
    writeBatch("乙", "key_乙\r\nbat_甲\r\n");
    run("bat_甲");
    Journal expected;
    for (int level = 0; level < kBatchNestingLimit; ++level) {
        // The first file runs at level 0 and so at the even levels, the second at the odd ones.
        // The limit counts nesting across different files, not repeats of one name.
        expected.push_back(level % 2 == 0 ? "Send\t甲" : "Send\t乙");
    }
    EXPECT_EQ(journal(), expected);
}

TEST_F(BatchTest, ANameThatIsAPathRunsNothing) {
    // Each of these names a real batch file, outside the batch folder or below it.
    folder.writeFile("外面", "key_outside\r\n");
    writeBatch("子/里面", "key_below\r\n");
    // Joining a folder with an absolute path yields the absolute path alone, so appending the name
    // to the batch folder would not keep it inside.
    const std::string absolute = (folder.path() / "外面").string();
    for (const std::string& name : {std::string("../外面"), std::string("子/里面"), absolute,
                                    std::string("./../外面"), std::string("子/../../外面")}) {
        // Tried both as a direct command and as a line of a batch, since the rule has to hold on
        // either route. The outer batch is written anew for each name.
        run("bat_" + name);
        writeBatch("外层", "bat_" + name + "\r\n");
        run("bat_外层");
    }
    EXPECT_EQ(journal(), Journal{});
}

std::string keyLines(int count) {
    std::string lines;
    for (int i = 0; i < count; ++i) lines += "key_" + std::to_string(i) + "\r\n";
    return lines;
}

TEST_F(BatchTest, OneCommandRunsAtMostTheLimitOfBatchLinesAndSaysWhenItStops) {
    writeBatch("整", keyLines(kBatchLinesPerRunLimit));
    run("bat_整");
    EXPECT_EQ(journal().size(), std::size_t{kBatchLinesPerRunLimit});
    EXPECT_TRUE(dialogs.messages().empty());

    // Each line runs its own batch twice: depth alone would let it run 65,535 commands.
    writeBatch("扇", "bat_扇\r\nbat_扇\r\nkey_x\r\n");
    run("bat_扇");
    EXPECT_LT(journal().size(), std::size_t{2 * kBatchLinesPerRunLimit});
    ASSERT_EQ(dialogs.messages().size(), 1u);
    EXPECT_EQ(dialogs.messages()[0],
              "批处理“扇”要执行的命令超过1000条，已经停止，其余的命令没有执行。");

    // The limit holds per command: the next one starts afresh.
    writeBatch("多一行", keyLines(kBatchLinesPerRunLimit + 1));
    const std::size_t before = journal().size();
    run("bat_多一行");
    EXPECT_EQ(journal().size() - before, std::size_t{kBatchLinesPerRunLimit});
    EXPECT_EQ(journal().back(), "Send\t" + std::to_string(kBatchLinesPerRunLimit - 1));
    EXPECT_EQ(dialogs.messages().size(), 2u);
}

TEST_F(BatchTest, ABatchRunsOneLinePerStepAndLaterCommandsWaitForIt) {
    writeBatch("三行", "key_a\r\nkey_b\r\nkey_c\r\n");
    dispatcher().executeCommand("bat_三行");
    dispatcher().executeCommand("key_z");
    EXPECT_EQ(journal(), Journal{});
    ASSERT_TRUE(steps.runOne());
    EXPECT_EQ(journal(), Journal{"Send\ta"});
    steps.runAll();
    EXPECT_EQ(journal(), (Journal{"Send\ta", "Send\tb", "Send\tc", "Send\tz"}));

    // With nothing running, a command that is no batch runs before executeCommand returns.
    dispatcher().executeCommand("key_y");
    EXPECT_EQ(journal().back(), "Send\ty");
    EXPECT_EQ(steps.waiting(), 0u);
}

TEST_F(BatchTest, StepsLeftWhenTheDispatcherEndsRunNothing) {
    writeBatch("三行", "key_a\r\nkey_b\r\nkey_c\r\n");
    const AutomationBinding automation(folder.path());
    {
        CommandDispatcher ending(CommandServices{automation, journalingClipboard, shell, hyperlink,
                                                 builtIns, DataPaths(folder.path()), steps,
                                                 dialogs});
        ending.executeCommand("bat_三行");
    }
    EXPECT_EQ(steps.runAll(), 1);
    EXPECT_EQ(journal(), Journal{});
}

}  // namespace
}  // namespace orvoca::test
