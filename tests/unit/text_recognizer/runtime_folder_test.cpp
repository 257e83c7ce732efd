// SPDX-License-Identifier: GPL-3.0-or-later
// The user's runtime folder: one rule for the instance mark and the text recognizer's channel,
// and a fallback below the temporary folder that takes only a folder of this user's alone.

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "platform/user_runtime_folder.h"
#include "speech/text/text_recognizer.h"
#include "tests/support/qt_event_loop.h"

namespace orvoca::test {
namespace {

// Sets or removes a variable for the life of the object.
class ScopedVariable {
public:
    ScopedVariable(const char* name, std::optional<std::string> value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        if (value) {
            setenv(name, value->c_str(), 1);
        } else {
            unsetenv(name);
        }
    }
    ~ScopedVariable() {
        if (old_) {
            setenv(name_, old_->c_str(), 1);
        } else {
            unsetenv(name_);
        }
    }

private:
    const char* name_;
    std::optional<std::string> old_;
};

class RuntimeFolderTest : public ::testing::Test {
protected:
    RuntimeFolderTest() {
        ensureCoreApplication();
        std::filesystem::create_directory(temp);
    }
    ~RuntimeFolderTest() override { std::filesystem::remove_all(temp); }

    std::filesystem::path temp = std::filesystem::temp_directory_path() /
                                 ("orvoca-runtime-test-" + std::to_string(::getpid()));
    std::filesystem::path fallback = temp / ("orvoca-runtime-" + std::to_string(::getuid()));
    std::filesystem::path homeFallback = temp / "home" / ".cache" / "orvoca-runtime";
    ScopedVariable tmpdir{"TMPDIR", temp.string()};
    ScopedVariable home{"HOME", (temp / "home").string()};
    ScopedVariable cache{"XDG_CACHE_HOME", std::nullopt};
    ScopedVariable channel{"ORVOCA_TEXT_RECOGNIZER_CHANNEL", std::nullopt};
};

TEST_F(RuntimeFolderTest, APrivateXdgRuntimeFolderIsTakenAndAnOpenOneIsNot) {
    const auto runtime = temp / "run";
    std::filesystem::create_directory(runtime);
    ::chmod(runtime.c_str(), 0700);
    {
        ScopedVariable xdg("XDG_RUNTIME_DIR", runtime.string());
        EXPECT_EQ(userRuntimeFolder(), runtime);
        EXPECT_EQ(std::filesystem::path(textRecognizerChannelName()).parent_path(), runtime);
    }
    ::chmod(runtime.c_str(), 0755);
    ScopedVariable xdg("XDG_RUNTIME_DIR", runtime.string());
    EXPECT_EQ(userRuntimeFolder(), fallback);
    // The channel follows the same rule as the instance mark.
    EXPECT_EQ(std::filesystem::path(textRecognizerChannelName()).parent_path(), fallback);
}

// Without a usable XDG_RUNTIME_DIR the folder below the temporary folder is taken; when that one
// is not ours alone (made first by another user, opened, a planted link) a fresh private one in
// the home folder is, the same for every start, so that one instance still finds the other.
TEST_F(RuntimeFolderTest, TheFallbackIsMadePrivateAndOneOthersCouldReachIsPassedOver) {
    ScopedVariable xdg("XDG_RUNTIME_DIR", std::nullopt);
    EXPECT_EQ(userRuntimeFolder(), fallback);
    struct stat info {};
    ASSERT_EQ(::lstat(fallback.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);

    ::chmod(fallback.c_str(), 0777);  // made open by someone: nothing of ours goes there
    EXPECT_EQ(userRuntimeFolder(), homeFallback);
    EXPECT_EQ(userRuntimeFolder(), homeFallback);
    ASSERT_EQ(::lstat(homeFallback.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    EXPECT_EQ(std::filesystem::path(textRecognizerChannelName()).parent_path(), homeFallback);

    std::filesystem::remove(fallback);
    const auto elsewhere = temp / "elsewhere";
    std::filesystem::create_directory(elsewhere);
    ::chmod(elsewhere.c_str(), 0700);
    std::filesystem::create_directory_symlink(elsewhere, fallback);  // planted link
    EXPECT_EQ(userRuntimeFolder(), homeFallback);
    std::filesystem::remove(fallback);

    if (::getuid() == 0) {  // only root can make a folder that belongs to another user
        std::filesystem::create_directory(fallback);
        ::chmod(fallback.c_str(), 0700);
        ASSERT_EQ(::chown(fallback.c_str(), 65534, 65534), 0);
        EXPECT_EQ(userRuntimeFolder(), homeFallback);
    }

    ::chmod(homeFallback.c_str(), 0755);  // neither is private: there is none
    std::filesystem::remove(fallback);
    std::filesystem::create_directory(fallback);
    ::chmod(fallback.c_str(), 0777);
    EXPECT_TRUE(userRuntimeFolder().empty());
}

TEST_F(RuntimeFolderTest, ARelativeXdgRuntimeFolderIsIgnored) {
    // A private folder of that name in the working folder must not be taken: another start from
    // elsewhere would not find it.
    const auto working = std::filesystem::current_path();
    std::filesystem::current_path(temp);
    std::filesystem::create_directory(temp / "run");
    ::chmod((temp / "run").c_str(), 0700);
    std::filesystem::path found;
    {
        ScopedVariable xdg("XDG_RUNTIME_DIR", "run");
        found = userRuntimeFolder();
    }
    std::filesystem::current_path(working);
    EXPECT_EQ(found, fallback);
}

}  // namespace
}  // namespace orvoca::test
