// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/linux/os/desktop_entry_menu.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace orvoca {
namespace {

std::string contents(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::stringstream all;
    all << in.rdbuf();
    return all.str();
}

class DesktopEntryMenuTest : public ::testing::Test {
protected:
    void SetUp() override {
        data_ = std::filesystem::temp_directory_path() /
                ("orvoca-desktop-entry-" + std::to_string(::getpid()));
        std::filesystem::remove_all(data_);
    }
    void TearDown() override { std::filesystem::remove_all(data_); }
    std::filesystem::path applications() const { return data_ / "applications"; }
    std::filesystem::path data_;
};

TEST_F(DesktopEntryMenuTest, ExecQuotesTheProgramSoEveryPathArrivesWhole) {
    struct Case {
        std::string program;
        std::string exec;  // as it stands in the file
    };
    const std::vector<Case> cases = {
        {"/usr/bin/voicecontrol", R"("/usr/bin/voicecontrol" %f)"},
        {"/opt/语音 控制/voicecontrol", R"("/opt/语音 控制/voicecontrol" %f)"},
        // Inside quotes ", `, $ and \ are escaped, then the value escapes the backslashes again;
        // a % is doubled so it is no field code.
        {R"(/o"p/$x`/a\b/100%/vc)", R"("/o\\"p/\\$x\\`/a\\\\b/100%%/vc" %f)"},
    };
    for (const auto& c : cases) {
        DesktopEntryMenu menu(c.program, applications());
        EXPECT_EQ(menu.execValue(), c.exec) << c.program;
    }
}

TEST_F(DesktopEntryMenuTest, InstallsForTextFilesAndRemovesExactlyItsOwnEntry) {
    DesktopEntryMenu menu("/opt/语音 控制/voicecontrol", applications());
    EXPECT_FALSE(menu.pointsAtThisProgram());
    ASSERT_TRUE(menu.install()) << "the applications folder is made when missing";
    const std::string entry = contents(menu.entryFile());
    EXPECT_NE(entry.find("[Desktop Entry]\n"), std::string::npos);
    EXPECT_NE(entry.find("\nType=Application\n"), std::string::npos);
    EXPECT_NE(entry.find("\nName=语音朗读--Orvoca\n"), std::string::npos);
    EXPECT_NE(entry.find("\nMimeType=text/plain;\n"), std::string::npos);
    EXPECT_NE(entry.find("\nExec=\"/opt/语音 控制/voicecontrol\" %f\n"), std::string::npos);
    EXPECT_TRUE(menu.pointsAtThisProgram());

    // Another copy's entry is not this one's; installing points it here again.
    DesktopEntryMenu other("/usr/bin/voicecontrol", applications());
    EXPECT_FALSE(other.pointsAtThisProgram());
    ASSERT_TRUE(other.install());
    EXPECT_FALSE(menu.pointsAtThisProgram());
    ASSERT_TRUE(menu.install());
    EXPECT_TRUE(menu.pointsAtThisProgram());

    std::ofstream(applications() / "other.desktop") << "[Desktop Entry]\nName=x\n";
    EXPECT_TRUE(menu.remove());
    EXPECT_FALSE(std::filesystem::exists(menu.entryFile()));
    EXPECT_TRUE(std::filesystem::exists(applications() / "other.desktop"));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(applications()),
                            std::filesystem::directory_iterator{}),
              1)
        << "no half-written files left";
    EXPECT_FALSE(menu.pointsAtThisProgram());
}

// What a desktop starts from the entry: gio reads it as file managers do. The program is a
// script that writes down its arguments, in a folder whose name needs quoting and escapes. (GLib
// looks for the program before it undoes %%, so a % in the program's path defeats it.)
TEST_F(DesktopEntryMenuTest, ADesktopStartsTheProgramWithThePathAsOneArgument) {
    const auto programFolder = data_ / "程序 $HOME `x` \\ \"q\"";
    std::filesystem::create_directories(programFolder);
    const auto program = programFolder / "voicecontrol";
    const auto record = data_ / "arguments.txt";
    std::ofstream(program) << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > '"
                           << record.string() << ".part' && mv '" << record.string() << ".part' '"
                           << record.string() << "'\n";
    std::filesystem::permissions(program, std::filesystem::perms::owner_all);
    DesktopEntryMenu menu(program, applications());
    ASSERT_TRUE(menu.install());

    const auto text = data_ / "读 我 的 文件.txt";
    std::ofstream(text) << "你好";
    const std::string command =
        "gio launch '" + menu.entryFile().string() + "' '" + text.string() + "' 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    for (int i = 0; i < 100 && !std::filesystem::exists(record); ++i) ::usleep(50000);
    EXPECT_EQ(contents(record), text.string() + "\n");
}

TEST_F(DesktopEntryMenuTest, TheApplicationsFolderFollowsXdgDataHome) {
    const char* saved = std::getenv("XDG_DATA_HOME");
    const std::string restore = saved ? saved : "";
    ::setenv("XDG_DATA_HOME", data_.c_str(), 1);
    EXPECT_EQ(userApplicationsFolder(), applications());
    ::setenv("XDG_DATA_HOME", "relative/is/ignored", 1);
    EXPECT_EQ(userApplicationsFolder(),
              std::filesystem::path(std::getenv("HOME")) / ".local/share/applications");
    if (saved) {
        ::setenv("XDG_DATA_HOME", restore.c_str(), 1);
    } else {
        ::unsetenv("XDG_DATA_HOME");
    }
}

}  // namespace
}  // namespace orvoca
