// SPDX-License-Identifier: GPL-3.0-or-later
// site.ini through SiteList: lenient reading, code page 936 with CR LF on writing, and a file
// that cannot be read whole is never written over.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/text.h"
#include "schemes/site_list.h"
#include "tests/support/test_program_folder.h"

namespace orvoca::test {
namespace {

// Checks SiteList on a real site.ini by writing the file as raw bytes, calling one operation and
// comparing either the bytes left behind or the sites read back. list() makes a new SiteList for
// each call, so nothing is carried over in memory and every result has to come from the file. The
// tests cover reading in several encodings, adding, replacing and removing sites, and the cases in
// which the file must stay untouched.
class SiteListTest : public ::testing::Test {
protected:
    std::filesystem::path file() const { return folder.path() / "site.ini"; }
    SiteList list() const { return SiteList(file()); }
    void writeBytes(std::string_view bytes) const { folder.writeFile("site.ini", bytes); }
    // The conversion result is used unchecked, so test texts must consist of characters that code
    // page 936 has.
    void writeGb(std::string_view utf8) const { writeBytes(*toCodePage936(utf8)); }
    // Read in binary so that CR LF and bytes that are not valid text can be compared exactly. A
    // missing file reads as empty.
    std::string bytes() const {
        std::ifstream in(file(), std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    std::string gb(std::string_view utf8) const { return *toCodePage936(utf8); }

    TestProgramFolder folder;
};

TEST_F(SiteListTest, AMissingFileIsEmptyAndTheFirstAddWritesCodePage936WithCrLf) {
    EXPECT_TRUE(list().sites().empty());
    EXPECT_EQ(list().add("百度", "http://www.baidu.com"), SiteWrite::Written);
    EXPECT_EQ(list().add("新浪", "sina.com.cn"), SiteWrite::Written);
    // The second add appends after the first, so file order is the order of adding.
    EXPECT_EQ(bytes(), gb("[百度]\r\nsite=http://www.baidu.com\r\n[新浪]\r\nsite=sina.com.cn\r\n"));
    EXPECT_EQ(list().sites(),
              (std::vector<Site>{{"百度", "http://www.baidu.com"}, {"新浪", "sina.com.cn"}}));
}

TEST_F(SiteListTest, ReadsUtf8AndCodePage936AlikeInFileOrder) {
    const std::string text =
        "; 我的网站\n[乙站]\nsite = http://b.example\n[甲站]\nother=1\r\n\n[空站]\n"
        "[Quoted]\nSITE=\"http://q.example\"\n[乙站]\nsite=http://repeat.example\n";
    // A section without an address is still listed, with an empty one. Of the two sections named
    // 乙站 the first wins, so the repeat address does not appear. Blanks around the equals sign, an
    // upper-case key and quotes around the value make no difference.
    const std::vector<Site> expected = {
        {"乙站", "http://b.example"}, {"甲站", ""}, {"空站", ""}, {"Quoted", "http://q.example"}};
    writeBytes(text);
    EXPECT_EQ(list().sites(), expected);
    // A UTF-8 byte order mark must not become part of the first line.
    writeBytes("\xEF\xBB\xBF" + text);
    EXPECT_EQ(list().sites(), expected);
    // The same text again with nothing to mark its encoding, which has to be told from the bytes.
    writeGb(text);
    EXPECT_EQ(list().sites(), expected);
}

TEST_F(SiteListTest, AddingAKnownNameReplacesItsAddressInPlaceAndKeepsEveryOtherLine) {
    writeGb("; 注释\r\n[甲]\r\nsite=old\r\nnote=keep\r\n[乙]\r\nsite=b\r\n");
    // Only the value changes: the comment, the note key and the order of the sections stay as they
    // were.
    EXPECT_EQ(list().add("甲", "new"), SiteWrite::Written);
    EXPECT_EQ(bytes(), gb("; 注释\r\n[甲]\r\nsite=new\r\nnote=keep\r\n[乙]\r\nsite=b\r\n"));

    // A section without the key gets it after its last line; names match ignoring ASCII case.
    writeGb("[Mail]\r\nnote=x\r\n\r\n[乙]\r\nsite=b\r\n");
    // The header keeps its spelling \"Mail\", and the new key goes in before the blank line that
    // separates the sections.
    EXPECT_EQ(list().add("mail", "http://mail.example"), SiteWrite::Written);
    EXPECT_EQ(bytes(),
              gb("[Mail]\r\nnote=x\r\nsite=http://mail.example\r\n\r\n[乙]\r\nsite=b\r\n"));
    EXPECT_EQ(list().sites().front(), (Site{"Mail", "http://mail.example"}));
}

TEST_F(SiteListTest, RemovingTakesTheSectionAndItsRepeatsAndLeavesTheRest) {
    writeGb("[甲]\r\nsite=a\r\n[乙]\r\nsite=b\r\nnote=x\r\n[丙]\r\nsite=c\r\n[乙]\r\nsite=d\r\n");
    // Both sections named 乙 go, or the second would show up as the site once the first was gone.
    EXPECT_TRUE(list().remove("乙"));
    EXPECT_EQ(bytes(), gb("[甲]\r\nsite=a\r\n[丙]\r\nsite=c\r\n"));

    const std::string before = bytes();
    // A name that is not there counts as success; false is kept for a file that could not be
    // handled, as with the damaged one below.
    EXPECT_TRUE(list().remove("不存在"));
    EXPECT_EQ(bytes(), before);
}

TEST_F(SiteListTest, AFileThatCannotBeReadWholeListsNothingAndIsNeverWrittenOver) {
    // 0xFF is no lead byte in UTF-8 or GB18030.
    const std::string damaged = "[甲]\nsite=a\n\xFF\xFF\n[乙]\nsite=b\n";
    writeBytes(damaged);
    // Not even the readable sections are listed.
    EXPECT_TRUE(list().sites().empty());
    EXPECT_EQ(list().add("丙", "c"), SiteWrite::Failed);
    EXPECT_FALSE(list().remove("甲"));
    // Writing back only what could be read would lose the rest, so the bytes must be exactly those
    // from before.
    EXPECT_EQ(bytes(), damaged);

    std::filesystem::remove(file());
    // A directory in the file's place cannot be read as a file, yet it must not pass for a missing
    // list that a first add may create.
    std::filesystem::create_directory(file());
    EXPECT_TRUE(list().sites().empty());
    EXPECT_EQ(list().add("丙", "c"), SiteWrite::Failed);

    std::filesystem::remove(file());
    // Opening this succeeds and only the reading fails, so checking the open alone would take it
    // for an empty list.
    std::filesystem::create_symlink("/proc/self/mem", file());  // a read error midway
    EXPECT_TRUE(list().sites().empty());
    EXPECT_EQ(list().add("丙", "c"), SiteWrite::Failed);
    // The link is still there, so the failed add did not put a new file in its place.
    EXPECT_TRUE(std::filesystem::is_symlink(file()));
}

TEST_F(SiteListTest, NamesThatCannotBeSectionNamesAndAddressesWithLineBreaksAreRefused) {
    // Brackets, an equals sign, line breaks and blanks at either end are refused; a blank inside a
    // name is fine, as the valid names below show.
    for (const std::string name : {"", "[甲", "甲]", "a=b", "甲\n乙", "甲\r", " 甲", "甲\t"}) {
        EXPECT_FALSE(isValidSiteName(name)) << name;
        EXPECT_EQ(list().add(name, "http://x"), SiteWrite::InvalidName) << name;
    }
    // Written out as it stands, this address would start a section of its own on the second line.
    EXPECT_EQ(list().add("甲", "http://x\n[乙]"), SiteWrite::InvalidAddress);
    // Refused input is turned down before anything is written, so no file has come into being.
    EXPECT_FALSE(std::filesystem::exists(file()));
    for (const std::string name : {"百度 新闻", "a;b", "网站(1)", "\"q\""})
        EXPECT_TRUE(isValidSiteName(name)) << name;
}

// The list the program starts with: code page 936 with CR LF, as the editors write it.
TEST(InstalledSiteList, IsCodePage936WithCrLfAndListsWellKnownSites) {
    // The folder comes from the environment, so the test fails at the next line if the variable is
    // not set.
    const char* programFolder = std::getenv("ORVOCA_PROGRAM_DIR");
    ASSERT_NE(programFolder, nullptr);
    const auto file = std::filesystem::path(programFolder) / "site.ini";
    std::ifstream in(file, std::ios::binary);
    ASSERT_TRUE(in) << file;
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    EXPECT_FALSE(isValidUtf8(bytes));  // Chinese names in GB18030 are not valid UTF-8
    for (std::size_t i = 0; i < bytes.size(); ++i)
        EXPECT_TRUE(bytes[i] != '\n' || (i > 0 && bytes[i - 1] == '\r')) << "bare LF at " << i;
    // The sites may stand anywhere in the list and others may be added, but these names and
    // addresses must match exactly.
    const auto sites = SiteList(file).sites();
    for (const Site& expected :
         {Site{"百度", "http://www.baidu.com"}, Site{"新浪", "http://www.sina.com.cn"},
          Site{"网易", "http://www.163.com"}})
        EXPECT_NE(std::find(sites.begin(), sites.end(), expected), sites.end()) << expected.name;
}

}  // namespace
}  // namespace orvoca::test
