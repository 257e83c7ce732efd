// SPDX-License-Identifier: GPL-3.0-or-later
#include "commands/free_file_name.h"

#include <gtest/gtest.h>

#include <fstream>

#include "tests/support/test_program_folder.h"

namespace orvoca {
namespace {

using test::utf8Path;

// Pins down how freeFileName chooses a name: the folder, the stem, the lowest number not yet
// taken, then the extension. The tests put entries into a fresh folder with touch or the
// filesystem functions, call freeFileName and compare its answer with a path built by name.
class FreeFileNameTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A subfolder keeps the entries of a test apart from whatever else the program folder
        // holds.
        folder_ = folderHolder_.path() / "desktop";
        create_directories(folder_);
    }
    void touch(std::string_view name) const { std::ofstream(folder_ / utf8Path(name)) << "x"; }
    std::filesystem::path name(std::string_view n) const { return folder_ / utf8Path(n); }

    test::TestProgramFolder folderHolder_;
    std::filesystem::path folder_;
};

TEST_F(FreeFileNameTest, CountsFromZeroAndFillsTheFirstGap) {
    EXPECT_EQ(freeFileName(folder_, "快照", ".jpg"), name("快照0.jpg"));
    touch("快照0.jpg");
    touch("快照1.jpg");
    EXPECT_EQ(freeFileName(folder_, "快照", ".jpg"), name("快照2.jpg"));
    // With 0, 1 and 3 present and 1 then removed, the answer is 1, not 4: the search does not
    // continue from the highest number.
    touch("快照3.jpg");
    std::filesystem::remove(name("快照1.jpg"));  // 快照2 is free, but the gap at 1 comes first
    EXPECT_EQ(freeFileName(folder_, "快照", ".jpg"), name("快照1.jpg"));
}

TEST_F(FreeFileNameTest, OnlyTheSameStemAndExtensionTakeANumber) {
    touch("快照0.png");
    touch("录音0.jpg");
    touch("快照00.jpg");  // no leading zeros: this is not number 0
    EXPECT_EQ(freeFileName(folder_, "快照", ".jpg"), name("快照0.jpg"));
    touch("录音0.wav");
    EXPECT_EQ(freeFileName(folder_, "录音", ".wav"), name("录音1.wav"));
}

TEST_F(FreeFileNameTest, FoldersAndDanglingLinksTakeTheirNames) {
    std::filesystem::create_directory(name("快照0.jpg"));
    // The link's target does not exist, so a check that follows links would call this name free.
    // Writing to it would create elsewhere.jpg instead.
    std::filesystem::create_symlink(folderHolder_.path() / "elsewhere.jpg", name("快照1.jpg"));
    EXPECT_EQ(freeFileName(folder_, "快照", ".jpg"), name("快照2.jpg"));
    EXPECT_FALSE(std::filesystem::exists(folderHolder_.path() / "elsewhere.jpg"));
}

TEST_F(FreeFileNameTest, AMissingFolderGivesTheFirstName) {
    // A folder that cannot be listed counts as having no names taken, so the answer is number 0
    // and not an error.
    EXPECT_EQ(freeFileName(folder_ / "none", "录音", ".wav"),
              folder_ / "none" / utf8Path("录音0.wav"));
}

}  // namespace
}  // namespace orvoca
