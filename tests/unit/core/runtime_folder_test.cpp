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
#include "tests/unit/core/qt_event_loop.h"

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
    ScopedVariable tmpdir{"TMPDIR", temp.string()};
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

TEST_F(RuntimeFolderTest, TheFallbackIsMadePrivateAndAFolderOthersCouldReachIsRefused) {
    ScopedVariable xdg("XDG_RUNTIME_DIR", std::nullopt);
    EXPECT_EQ(userRuntimeFolder(), fallback);
    struct stat info {};
    ASSERT_EQ(::lstat(fallback.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);

    ::chmod(fallback.c_str(), 0777);  // made open by someone: nothing of ours goes there
    EXPECT_TRUE(userRuntimeFolder().empty());
    EXPECT_TRUE(textRecognizerChannelName().empty());

    std::filesystem::remove(fallback);
    const auto elsewhere = temp / "elsewhere";
    std::filesystem::create_directory(elsewhere);
    ::chmod(elsewhere.c_str(), 0700);
    std::filesystem::create_directory_symlink(elsewhere, fallback);  // planted link
    EXPECT_TRUE(userRuntimeFolder().empty());
    std::filesystem::remove(fallback);

    if (::getuid() == 0) {  // only root can make a folder that belongs to another user
        std::filesystem::create_directory(fallback);
        ::chmod(fallback.c_str(), 0700);
        ASSERT_EQ(::chown(fallback.c_str(), 65534, 65534), 0);
        EXPECT_TRUE(userRuntimeFolder().empty());
    }
}

}  // namespace
}  // namespace orvoca::test
