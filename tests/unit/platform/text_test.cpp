// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <csignal>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/text.h"
#include "platform/whole_file.h"
#include "schemes/data_paths.h"
#include "tests/support/test_program_folder.h"

namespace orvoca {
namespace {

struct WidthCase {
    const char* text;
    std::size_t width;
};

TEST(CodePage936Width, CountsBytesAsCodePage936Holds) {
    // ASCII counts one byte and a Chinese character two: "F5键" is 1 + 1 + 2 = 4, and six
    // characters make 12.
    const WidthCase cases[] = {
        {"", 0},
        {"notepad", 7},
        {"我的电脑", 8},
        {"六个汉字正好", 12},  // the voice text boundary
        {"七个汉字超出了", 14},
        {"Ａｂ", 4},  // full-width letters are double-byte in GBK
        {"F5键", 4},
        {"😀", 4},     // outside GBK: a GB18030 four-byte sequence
        {"\xff", 1},  // invalid UTF-8 counts a byte each
    };
    for (const auto& c : cases) EXPECT_EQ(codePage936Width(c.text), c.width) << c.text;
}

TEST(CodePage936, RoundTripsEveryCharacter) {
    const char* texts[] = {"abc", "我的电脑", "Ａｂｃ", "😀 emoji", "€ and ㈠ and 〇", "tab\there"};
    for (const char* t : texts) {
        auto encoded = toCodePage936(t);
        // Stops the test here on failure, because dereferencing an empty optional below would be
        // undefined.
        ASSERT_TRUE(encoded) << t;
        auto decoded = fromCodePage936(*encoded);
        ASSERT_TRUE(decoded) << t;
        EXPECT_EQ(*decoded, t);
    }
    EXPECT_EQ(*toCodePage936("我"), "\xCE\xD2");
    EXPECT_FALSE(toCodePage936("\xC3"));  // cut-off UTF-8 is refused, not shortened
}

TEST(DecodeDataText, AcceptsUtf8Bom936AndDamagedBytes) {
    // The byte order mark is dropped and does not become part of the first line.
    EXPECT_EQ(decodeDataText("\xEF\xBB\xBFkey_^c"), "key_^c");
    EXPECT_EQ(decodeDataText("com_我的电脑"), "com_我的电脑");
    // These bytes are not valid UTF-8, so they are read as code page 936, two bytes to a
    // character: CE D2 is 我 and B5 C4 is 的.
    EXPECT_EQ(decodeDataText("com_\xCE\xD2\xB5\xC4"), "com_我的");
    // A lone lead byte cannot be read either way: it is marked, the rest survives.
    EXPECT_EQ(decodeDataText("a\xCE\xD2\x81"), "a我\xEF\xBF\xBD");
}

TEST(SplitLines, TakesCrLfAndLfAndKeepsEmptyLines) {
    using V = std::vector<std::string>;
    // A final line break ends the last line and does not start another, so this gives two lines,
    // not three.
    EXPECT_EQ(splitLines("a\r\nb\r\n"), (V{"a", "b"}));
    EXPECT_EQ(splitLines("a\nb"), (V{"a", "b"}));
    // Four line breaks give four lines: an empty line counts even at the end, as long as it has
    // its own break.
    EXPECT_EQ(splitLines("a\r\n\r\nb\r\n\r\n"), (V{"a", "", "b", ""}));
    // A carriage return belongs to the line break only when a line feed follows it.
    EXPECT_EQ(splitLines(" key_x \r"), (V{" key_x \r"}));  // nothing is trimmed
    // Empty text has no lines, rather than one empty line.
    EXPECT_EQ(splitLines(""), V{});
}

TEST(DataTextFile, WritesCodePage936WithCrLfAndReadsItBack) {
    test::TestProgramFolder folder;
    auto file = folder.path() / "bat" / "demo";
    // The input ends one line with LF and the other with CRLF; both must come out as CRLF, without
    // doubling the carriage return.
    ASSERT_TRUE(writeDataTextFile(file, "key_^c\ncom_暂停1秒\r\n"));
    std::ifstream in(file, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The literal is split before the 1 because a hex escape takes in every hex digit that
    // follows: "\xA31" would be read as one escape.
    EXPECT_EQ(bytes,
              "key_^c\r\ncom_\xD4\xDD\xCD\xA3"
              "1\xC3\xEB\r\n");
    // Reading turns the bytes back into UTF-8 but keeps the CRLF line ends, so the text differs
    // from what was passed to the writer.
    EXPECT_EQ(readDataTextFile(file), "key_^c\r\ncom_暂停1秒\r\n");
    EXPECT_FALSE(readDataTextFile(folder.path() / "bat" / "missing"));
    EXPECT_FALSE(readDataTextFile(folder.path() / "bat"));  // a folder is no text file
    EXPECT_FALSE(writeDataTextFile(folder.path() / "no" / "such" / "dir", "x"));
}

TEST(DataTextFile, ARewriteKeepsTheFileModeAndAFailedOneLeavesTheOldContentWhole) {
    test::TestProgramFolder folder;
    const auto file = folder.path() / "site.ini";
    ASSERT_TRUE(writeDataTextFile(file, "[旧]\nurl=http://a.example\n"));
    // Owner-only access differs from the mode a new file gets under a usual umask, so a rewrite
    // that swapped in a fresh file without copying the mode would show.
    std::filesystem::permissions(
        file, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    ASSERT_TRUE(writeDataTextFile(file, "[百度]\nurl=http://www.baidu.com\n"));
    EXPECT_EQ(std::filesystem::status(file).permissions(),
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);

    // The file size limit cuts the next write off, as a full disk would.
    rlimit limit{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &limit), 0);
    rlimit small = limit;
    // The 64 KiB written below cannot fit into 4096 bytes, while the short site list fits easily.
    small.rlim_cur = 4096;
    // By default this signal would end the test program at the first write past the limit;
    // ignored, the write returns an error.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    // The result is only kept here and checked once the limit and the handler are restored, so a
    // failed check cannot report, or leave the test, under the small limit.
    const bool written = writeDataTextFile(file, std::string(64 * 1024, 'x'));
    setrlimit(RLIMIT_FSIZE, &limit);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_FALSE(written);
    EXPECT_EQ(readDataTextFile(file), "[百度]\r\nurl=http://www.baidu.com\r\n");
    // Collects every entry whose name starts with site.ini, so a leftover such as "site.ini.tmp"
    // would be found too.
    std::vector<std::filesystem::path> left;
    for (const auto& entry : std::filesystem::directory_iterator(folder.path()))
        if (entry.path().filename().string().rfind("site.ini", 0) == 0)
            left.push_back(entry.path());
    EXPECT_EQ(left, std::vector<std::filesystem::path>{file});  // no temporary file stays
}

// Nothing that is no whole regular file throws, blocks or reads as empty text.
TEST(WholeFile, ReadsRegularFilesWholeAndSaysWhatElseItMet) {
    using Status = WholeFile::Status;
    test::TestProgramFolder folder;
    folder.writeFile("text", "abc");
    folder.writeFile("empty", "");
    // Nobody writes to this pipe, so a plain blocking open for reading would hang the test.
    ASSERT_EQ(mkfifo((folder.path() / "pipe").c_str(), 0600), 0);
    std::filesystem::create_symlink("/proc/self/mem", folder.path() / "memory");
    // The limit is inclusive: the three bytes of "abc" pass at 3 and are TooLarge at 2. Except for
    // Ok, no bytes are handed out, not even the part that was read. /dev/zero never ends, so
    // reading until the end would not return.
    const struct {
        std::filesystem::path file;
        std::uintmax_t limit;
        Status status;
        std::string bytes;
    } cases[] = {
        {folder.path() / "text", 3, Status::Ok, "abc"},
        {folder.path() / "text", 2, Status::TooLarge, ""},
        {folder.path() / "empty", 0, Status::Ok, ""},
        {folder.path() / "missing", 10, Status::Unreadable, ""},
        {folder.path(), 10, Status::Unreadable, ""},
        {folder.path() / "pipe", 10, Status::Unreadable, ""},
        {"/dev/zero", 10, Status::Unreadable, ""},
        {folder.path() / "memory", 10, Status::Unreadable, ""},  // read(2) fails: EIO
    };
    for (const auto& c : cases) {
        const WholeFile read = readWholeFile(c.file, c.limit);
        EXPECT_EQ(read.status, c.status) << c.file << " " << c.limit;
        EXPECT_EQ(read.bytes, c.bytes) << c.file;
    }
    // Files of /proc say they are empty and are not.
    EXPECT_NE(readWholeFile("/proc/self/status").bytes.find("Pid:"), std::string::npos);
    // The reported size is 0, so the limit has to be held against the bytes really read.
    EXPECT_EQ(readWholeFile("/proc/self/status", 8).status, Status::TooLarge);
    // A failed read gives no value, which a caller can tell from an empty file.
    EXPECT_EQ(readDataTextFile(folder.path() / "memory"), std::nullopt);
}

TEST(DataPaths, BuildsEveryPathBelowTheProgramFolder) {
    // With one folder given, the data and the help both live below it.
    DataPaths paths("/opt/orvoca");
    EXPECT_EQ(paths.schemeFolder("0"), "/opt/orvoca/fangan/0");
    EXPECT_EQ(paths.schemeFile("1", "office"), "/opt/orvoca/fangan/1/office.fga");
    EXPECT_EQ(paths.schemeFile("0", "我的").string(), "/opt/orvoca/fangan/0/我的.fga");
    EXPECT_EQ(paths.batchFile("新批处理文件.txt").string(), "/opt/orvoca/bat/新批处理文件.txt");
    EXPECT_EQ(paths.siteList(), "/opt/orvoca/site.ini");
    EXPECT_EQ(paths.helpText(), "/opt/orvoca/help/shuoming.txt");
    EXPECT_EQ(paths.helpPage(), "/opt/orvoca/help/help.htm");
    // Either part can make the path invalid: "..", an empty part or one with a slash gives an
    // empty path instead of one that leaves the scheme folder.
    for (auto [code, name] :
         {std::pair{"0", ".."}, {"..", "x"}, {"0", ""}, {"", "x"}, {"0", "a/b"}})
        EXPECT_TRUE(paths.schemeFile(code, name).empty()) << code << " " << name;
}

TEST(DataPaths, KeepsTheUsersDataInTheDataFolderAndTheHelpWithTheProgram) {
    // The first folder is the program's and holds the help; the second takes the schemes, batch
    // files and site list.
    DataPaths paths("/usr/lib/orvoca", "/home/u/.local/share/Orvoca");
    EXPECT_EQ(paths.schemeFile("0", "我的").string(),
              "/home/u/.local/share/Orvoca/fangan/0/我的.fga");
    EXPECT_EQ(paths.batchFile("批").string(), "/home/u/.local/share/Orvoca/bat/批");
    EXPECT_EQ(paths.siteList(), "/home/u/.local/share/Orvoca/site.ini");
    EXPECT_EQ(paths.helpText(), "/usr/lib/orvoca/help/shuoming.txt");
    EXPECT_EQ(paths.helpPage(), "/usr/lib/orvoca/help/help.htm");
}

TEST(DataPaths, PlainFileNamesOnly) {
    // An empty name counts as plain here, although schemeFile refuses it, so callers that need a
    // name must check for emptiness themselves. Dots matter only when they make up a whole path
    // part.
    for (const char* ok : {"方案", "a.b", "", "x y", "x..y", "..x", "x.."})
        EXPECT_TRUE(isPlainFileName(ok)) << ok;
    // A backslash separates parts as well, although Linux allows it in a file name.
    for (const char* bad : {"../x", "a/b", "a\\b", "..", ".", "x/..", "x\\.."})
        EXPECT_FALSE(isPlainFileName(bad)) << bad;
    // The length is given so that the NUL stays inside the view. Passed on as a C string, the name
    // would end after "a".
    EXPECT_FALSE(isPlainFileName(std::string_view("a\0b", 3)));
}

}  // namespace
}  // namespace orvoca
