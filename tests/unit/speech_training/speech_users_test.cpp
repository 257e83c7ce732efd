// SPDX-License-Identifier: GPL-3.0-or-later
// Speech users in a temporary data folder: create, switch, rename, delete, refused names, and
// the settings each user keeps for itself.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <fstream>

#include "platform/fake/memory_settings.h"
#include "speech/users/speech_user_settings.h"
#include "speech/users/speech_users.h"

namespace orvoca::speech {
namespace {

namespace fs = std::filesystem;

// Works on real folders below a temporary one: each speech user is a folder under root() bearing
// the user's name, so the tests look at the disk as well as at names(). Which user is current is
// kept apart from the folders, in the program's settings, and currentSpeechUser() brings the two
// together. SpeechUserSettings lays one user's values over those same program settings.
class SpeechUsersTest : public ::testing::Test {
protected:
    fs::path root() const { return fs::path(dir.path().toStdString()) / "speech-users"; }
    // The name's bytes are taken as UTF-8, so a Chinese name does not depend on the narrow
    // character encoding.
    fs::path folder(const std::string& name) const {
        return root() / fs::path(std::u8string(name.begin(), name.end()));
    }

    QTemporaryDir dir;
    MemorySettings settings;
    // Built from root(), which reads `dir`, so `dir` must stay declared above it: members are
    // constructed in the order of declaration.
    SpeechUsers users{root()};
};

TEST_F(SpeechUsersTest, TheDefaultUserAlwaysExistsAndComesFirst) {
    EXPECT_EQ(users.names(), std::vector<std::string>{kDefaultSpeechUser});
    EXPECT_TRUE(fs::is_directory(folder(kDefaultSpeechUser)));
    EXPECT_EQ(currentSpeechUser(settings, users), kDefaultSpeechUser);
    EXPECT_EQ(users.remove(kDefaultSpeechUser), UserChange::DefaultUser);
    EXPECT_EQ(users.rename(kDefaultSpeechUser, "别的"), UserChange::DefaultUser);
    EXPECT_EQ(users.names(), std::vector<std::string>{kDefaultSpeechUser});
}

TEST_F(SpeechUsersTest, CreateSwitchRenameAndDeleteKeepTheFoldersInStep) {
    ASSERT_EQ(users.create("小王"), UserChange::Done);
    ASSERT_EQ(users.create("bob"), UserChange::Done);
    EXPECT_EQ(users.create("小王"), UserChange::Exists);
    // After the default user the order is not that of creation: "bob" was made second but stands
    // before "小王".
    EXPECT_EQ(users.names(), (std::vector<std::string>{kDefaultSpeechUser, "bob", "小王"}));

    settings.setValue(Setting::SpeechUser, "小王");
    EXPECT_EQ(currentSpeechUser(settings, users), "小王");
    // A file inside the folder shows that renaming moves the contents and does not just make an
    // empty folder.
    std::ofstream(folder("小王") / "mark") << "training";

    ASSERT_EQ(users.rename("小王", "小李"), UserChange::Done);
    EXPECT_TRUE(fs::exists(folder("小李") / "mark"));
    EXPECT_FALSE(fs::exists(folder("小王")));
    EXPECT_EQ(users.rename("小李", "bob"), UserChange::Exists);
    EXPECT_EQ(users.rename("nobody", "x"), UserChange::Missing);
    // The setting names a user that is gone: the default one is used.
    EXPECT_EQ(currentSpeechUser(settings, users), kDefaultSpeechUser);

    ASSERT_EQ(users.remove("小李"), UserChange::Done);
    EXPECT_FALSE(fs::exists(folder("小李")));
    EXPECT_EQ(users.remove("小李"), UserChange::Missing);
    EXPECT_EQ(users.names(), (std::vector<std::string>{kDefaultSpeechUser, "bob"}));
}

TEST_F(SpeechUsersTest, NamesThatArePathsAreRefusedAndTouchNothingOutside) {
    const fs::path outside = fs::path(dir.path().toStdString()) / "outside";
    fs::create_directory(outside);
    // Two dots are refused even in the middle of a name, as in "x..y", and so are a leading dot, a
    // tab and both kinds of slash.
    for (const std::string name :
         {"", "..", "../outside", "a/b", "a\\b", ".hidden", "x..y", "tab\there", "/tmp"}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(isValidUserName(name));
        EXPECT_EQ(users.create(name), UserChange::BadName);
        // The empty path is the sign of a refused name, so a caller must test for it before
        // appending a file name, or the result would be relative to the working folder.
        EXPECT_TRUE(users.folderOf(name).empty());
    }
    ASSERT_EQ(users.create("ok"), UserChange::Done);
    EXPECT_EQ(users.rename("ok", "../outside/ok"), UserChange::BadName);
    // No user can have such a name, so the answer is Missing. `outside` really exists beside
    // root(), so a removal that followed the path would show below.
    EXPECT_EQ(users.remove("../outside"), UserChange::Missing);
    EXPECT_TRUE(fs::is_directory(outside));
    EXPECT_TRUE(fs::is_directory(folder("ok")));
    EXPECT_FALSE(userChangeMessage(UserChange::BadName).empty());
}

TEST_F(SpeechUsersTest, EachUserKeepsItsOwnSpeechSettings) {
    settings.setValue(Setting::Strictness, "50");
    settings.setValue(Setting::Microphone, "program microphone");
    ASSERT_EQ(users.create("小王"), UserChange::Done);
    {
        // This object is gone before `again` opens the same folder, so the 80 read there has to
        // come from the disk.
        SpeechUserSettings wang(settings, folder("小王"));
        EXPECT_EQ(wang.value(Setting::Strictness), "50");  // never set: the program's
        wang.setValue(Setting::Strictness, "80");
        wang.setValue(Setting::Microphone, "USB headset");
        wang.setValue(Setting::Language, "1");  // not a speech user's setting
    }
    EXPECT_EQ(settings.value(Setting::Strictness), "50");
    EXPECT_EQ(settings.value(Setting::Microphone), "program microphone");
    EXPECT_EQ(settings.value(Setting::Language), "1");
    EXPECT_TRUE(fs::exists(folder("小王") / "speech.ini"));

    SpeechUserSettings again(settings, folder("小王"));
    EXPECT_EQ(again.value(Setting::Strictness), "80");
    EXPECT_EQ(again.value(Setting::Microphone), "USB headset");
    SpeechUserSettings other(settings, folder(kDefaultSpeechUser));
    EXPECT_EQ(other.value(Setting::Strictness), "50");
    // Removing takes away only the user's own 80, and the program's 50 shows through again instead
    // of an empty value.
    again.remove(Setting::Strictness);
    EXPECT_EQ(again.value(Setting::Strictness), "50");
}

}  // namespace
}  // namespace orvoca::speech
