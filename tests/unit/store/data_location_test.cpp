// SPDX-License-Identifier: GPL-3.0-or-later
// Where the user's data lives: the program folder, or the user's data folder filled from the
// installed defaults where it lacks them and never overwritten.

#include "schemes/data_location.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>

#include "tests/unit/store/store_fixture.h"

namespace orvoca::test {
namespace {

// Lays out a small installed program and a home in temporary folders, then checks which folder
// locateDataPaths() picks and what it copies there. Given true it stays with the program folder;
// given false it fills Orvoca under the given home, or falls back to the program folder when that
// can't be made. A second call in the same test plays a later start, with files changed in between
// to see what is kept. With the program folder as its only argument it decides for itself.
class DataLocationTest : public ::testing::Test {
protected:
    DataLocationTest() {
        installed.writeFile("fangan/0/常用命令.fga", "scheme 0");
        installed.writeFile("fangan/1/desktop.fga", "scheme 1");
        installed.writeFile("bat/保存关闭", "key_^s\r\n");
        installed.writeFile("site.ini", "[站点]\r\n");
        installed.writeFile("help/shuoming.txt", "help");
    }
    // The fixture does not create this folder, so its existence shows that something wrote to the
    // user's side.
    std::filesystem::path home() const { return homeFolder.path() / "share"; }
    std::filesystem::path userData() const { return home() / "Orvoca"; }
    DataPaths locateInstalled() const { return locateDataPaths(installed.path(), false, home()); }

    TestProgramFolder installed;  // stands for /usr/lib/orvoca
    TestProgramFolder homeFolder;
};

TEST_F(DataLocationTest, AProgramFolderThatHoldsItsDataIsUsedAsItIsAndNothingIsCopied) {
    const DataPaths paths = locateDataPaths(installed.path(), true, home());
    EXPECT_EQ(paths.dataFolder(), installed.path());
    EXPECT_EQ(paths.schemeFolder("0"), installed.path() / "fangan" / "0");
    EXPECT_FALSE(std::filesystem::exists(home()));
}

TEST_F(DataLocationTest, TheFirstStartFillsTheUsersFolderWithWritableCopiesOfTheDefaults) {
    // Installed read-only, as a package's files are for a user.
    namespace fs = std::filesystem;
    const auto readOnlyFolder = fs::perms::owner_read | fs::perms::owner_exec;
    // The defaults lose their write permission before the copying, so a copy that took over its
    // source's permissions would be caught below.
    fs::permissions(installed.path() / "site.ini", fs::perms::owner_read);
    fs::permissions(installed.path() / "fangan" / "0", readOnlyFolder);
    fs::permissions(installed.path() / "fangan", readOnlyFolder);
    const DataPaths paths = locateInstalled();
    // Write permission comes back right after the call, before any check: deleting the temporary
    // folder later needs it on each folder that holds entries.
    fs::permissions(installed.path() / "fangan", fs::perms::owner_all);
    fs::permissions(installed.path() / "fangan" / "0", fs::perms::owner_all);
    EXPECT_EQ(paths.dataFolder(), userData());
    EXPECT_EQ(paths.programFolder(), installed.path());
    EXPECT_EQ(fileBytes(paths.schemeFile("0", "常用命令")), "scheme 0");
    EXPECT_EQ(fileBytes(paths.schemeFile("1", "desktop")), "scheme 1");
    EXPECT_EQ(fileBytes(paths.batchFile("保存关闭")), "key_^s\r\n");
    EXPECT_EQ(paths.siteList(), userData() / "site.ini");
    EXPECT_EQ(fileBytes(paths.siteList()), "[站点]\r\n");
    // Help stays with the program; nothing else is left beside the user's folder.
    EXPECT_EQ(paths.helpText(), installed.path() / "help" / "shuoming.txt");
    EXPECT_FALSE(std::filesystem::exists(userData() / "help"));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(home()), {}), 1);
    // The scheme folder is checked along with the files, because a new scheme can be added only if
    // the folder itself is writable.
    for (const auto& copy :
         {paths.siteList(), paths.schemeFolder("0"), paths.schemeFile("0", "常用命令")}) {
        const auto perms = fs::status(copy).permissions();
        EXPECT_NE(perms & fs::perms::owner_write, fs::perms::none) << copy;
    }

    // The store works on the located paths, so creating a scheme tries the copied folder in real
    // use.
    SchemeStore store(paths);
    EXPECT_TRUE(store.createScheme("0", "我的"));
    EXPECT_TRUE(std::filesystem::exists(userData() / "fangan" / "0" / utf8Path("我的.fga")));
}

TEST_F(DataLocationTest, AnExistingUserFolderIsNeverOverwrittenNorFilledAgain) {
    // The first start, which fills the folder; its result is not needed, only what it leaves on
    // disk.
    locateInstalled();
    homeFolder.writeFile("share/Orvoca/site.ini", "mine");
    // The bat folder itself stays, now empty, and that is enough for it not to be filled again.
    std::filesystem::remove(userData() / "bat" / utf8Path("保存关闭"));  // the user deleted it
    installed.writeFile("site.ini", "upgraded");                         // a newer package
    installed.writeFile("fangan/0/新默认.fga", "new default");

    const DataPaths again = locateInstalled();
    EXPECT_EQ(again.dataFolder(), userData());
    EXPECT_EQ(fileBytes(again.siteList()), "mine");
    EXPECT_FALSE(std::filesystem::exists(again.batchFile("保存关闭")));
    // A default added by an upgrade does not reach a scheme folder the user already has.
    EXPECT_FALSE(std::filesystem::exists(again.schemeFile("0", "新默认")));
}

// The folder is there before any program started, for a speech model or with bat/ alone: what
// it lacks is filled, what it holds is left.
TEST_F(DataLocationTest, AUserFolderMadeForSomethingElseGetsEachDefaultItLacks) {
    // Creates the user's folder with only a model in it, so the folder's mere existence must not
    // count as being filled.
    homeFolder.writeFile("share/Orvoca/models/zh/mdef", "model");
    const DataPaths paths = locateInstalled();
    EXPECT_EQ(paths.dataFolder(), userData());
    EXPECT_EQ(fileBytes(paths.schemeFile("0", "常用命令")), "scheme 0");
    EXPECT_EQ(fileBytes(paths.schemeFile("1", "desktop")), "scheme 1");
    EXPECT_EQ(fileBytes(paths.batchFile("保存关闭")), "key_^s\r\n");
    EXPECT_EQ(fileBytes(paths.siteList()), "[站点]\r\n");
    EXPECT_EQ(fileBytes(userData() / "models" / "zh" / "mdef"), "model");
    // The four entries are models, fangan, bat and site.ini.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(userData()), {}), 4);

    std::filesystem::remove_all(userData() / "fangan");
    std::filesystem::remove(userData() / "site.ini");
    // The bat folder now holds only the user's own file. Unlike fangan and site.ini, which are
    // gone and come back, it is left alone, so the deleted default stays deleted.
    homeFolder.writeFile("share/Orvoca/bat/mine", "mine");
    std::filesystem::remove(userData() / "bat" / utf8Path("保存关闭"));
    const DataPaths again = locateInstalled();
    EXPECT_EQ(fileBytes(again.schemeFile("0", "常用命令")), "scheme 0");
    EXPECT_EQ(fileBytes(again.siteList()), "[站点]\r\n");
    EXPECT_FALSE(std::filesystem::exists(again.batchFile("保存关闭")));
}

TEST_F(DataLocationTest, WithoutAUserFolderToMakeTheProgramFoldersDataIsUsed) {
    // A plain file named share stands in the way, so no folder can be made below it.
    homeFolder.writeFile("share", "a file where the folder should be");
    EXPECT_EQ(locateInstalled().dataFolder(), installed.path());
    // An empty home gives no place for a user's folder, and the outcome is the same fallback.
    EXPECT_EQ(locateDataPaths(installed.path(), false, {}).dataFolder(), installed.path());
}

TEST_F(DataLocationTest, ASystemInstallMarkSendsEveryUserToTheirOwnFolder) {
    const char* old = std::getenv("XDG_DATA_HOME");
    // The value is copied because setenv() may invalidate the pointer from getenv(). The optional
    // keeps an unset variable apart from an empty one, so the end of the test can restore either.
    const std::optional<std::string> kept = old ? std::optional<std::string>(old) : std::nullopt;
    setenv("XDG_DATA_HOME", home().c_str(), 1);
    EXPECT_EQ(locateDataPaths(installed.path()).dataFolder(), installed.path());  // writable
    // The mark is an empty file, so its presence alone decides. The program folder is still
    // writable, and nothing else has changed since the call above.
    installed.writeFile(kSystemInstallMark, "");
    EXPECT_EQ(locateDataPaths(installed.path()).dataFolder(), userData());
    EXPECT_EQ(fileBytes(userData() / "fangan" / "0" / utf8Path("常用命令.fga")), "scheme 0");
    // The checks above are EXPECTs, which let the test go on after a failure, so the variable is
    // restored for later tests in this process.
    if (kept) {
        setenv("XDG_DATA_HOME", kept->c_str(), 1);
    } else {
        unsetenv("XDG_DATA_HOME");
    }
}

}  // namespace
}  // namespace orvoca::test
