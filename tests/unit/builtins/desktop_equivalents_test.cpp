// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/linux/os/desktop_equivalents.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <QSettings>
#include <cstdlib>
#include <fstream>

#include "platform/fake/recording_desktop_shell.h"
#include "platform/linux/os/logind_power_control.h"
#include "platform/linux/os/xdg_user_dirs.h"
#include "tests/support/test_program_folder.h"

namespace orvoca {
namespace {

using test::utf8Path;

// Checks what the Linux desktop layer launches for system targets, where it finds the user's
// folders and settings file, and which commands the power control issues. The tests hand the code
// a RecordingDesktopShell: its installed set decides which programs count as present, and its
// started and opened lists hold what was requested. A parameter table covers the choice among
// candidates, while the array below drives two sweeps over the targets, so a new target has to be
// added here by hand. The XDG tests redirect HOME and XDG_CONFIG_HOME first, because the folders
// depend on the environment.
constexpr SystemTarget kAllTargets[] = {
    SystemTarget::MyComputer,  SystemTarget::WebBrowser,  SystemTarget::ControlPanel,
    SystemTarget::RecycleBin,  SystemTarget::Network,     SystemTarget::SharedFolders,
    SystemTarget::TaskManager, SystemTarget::FileManager, SystemTarget::RegistryEditor,
    SystemTarget::MyDocuments, SystemTarget::Printers,
};

const DesktopPlaces kPlaces{"/home/user",
                            utf8Path("/home/user/文档"),
                            utf8Path("/home/user/.config/Tavro软件系列/Orvoca.ini"),
                            {}};

// One table row: the programs that count as present, and the full argument vector that must
// result. The order within installed has no influence, since preference comes from the candidate
// list under test.
struct Started {
    SystemTarget target;
    std::vector<std::string> installed;
    ArgumentVector expected;
};

class DesktopEquivalentsTest : public ::testing::TestWithParam<Started> {};

TEST_P(DesktopEquivalentsTest, StartsTheFirstInstalledCandidate) {
    RecordingDesktopShell shell;
    shell.installed.insert(GetParam().installed.begin(), GetParam().installed.end());
    DesktopEquivalents(shell, kPlaces).start(GetParam().target);
    // Must be an ASSERT: with nothing started, front() on the empty vector below would be
    // undefined behaviour.
    ASSERT_EQ(shell.started.size(), 1u);
    EXPECT_EQ(shell.started.front(), GetParam().expected);
    // The shell records start and open requests separately, so a target that took the other route
    // would show up here.
    EXPECT_TRUE(shell.opened.empty());
}

// Holds both desktop-specific programs and the generic openers xdg-open and gio, so the rows using
// it show which of the two kinds is preferred for a target.
const std::vector<std::string> kKde = {
    "xdg-open",  "gio",        "dolphin", "systemsettings", "plasma-systemmonitor",
    "kcmshell6", "firefox-esr"};
// With just the generic openers present, the rows using this list exercise the fallbacks.
const std::vector<std::string> kBare = {"xdg-open", "gio"};

INSTANTIATE_TEST_SUITE_P(
    Desktops, DesktopEquivalentsTest,
    ::testing::Values(
        Started{SystemTarget::MyComputer, kKde, {"dolphin", "/"}},
        Started{
            SystemTarget::MyComputer, {"nemo", "nautilus"}, {"nautilus", "other-locations:///"}},
        Started{SystemTarget::MyComputer, kBare, {"xdg-open", "/"}},
        Started{SystemTarget::WebBrowser, kKde, {"firefox-esr"}},
        Started{SystemTarget::WebBrowser, {"sensible-browser", "x-www-browser"}, {"x-www-browser"}},
        Started{SystemTarget::ControlPanel, kKde, {"systemsettings"}},
        Started{SystemTarget::RecycleBin, kKde, {"dolphin", "trash:/"}},
        Started{SystemTarget::RecycleBin, {"thunar", "gio"}, {"thunar", "trash:///"}},
        Started{SystemTarget::RecycleBin, kBare, {"gio", "open", "trash:///"}},
        Started{SystemTarget::Network, kKde, {"dolphin", "remote:/"}},
        Started{SystemTarget::Network, kBare, {"gio", "open", "network:///"}},
        Started{SystemTarget::SharedFolders,
                {"gnome-control-center", "nautilus"},
                {"gnome-control-center", "sharing"}},
        Started{SystemTarget::SharedFolders, kKde, {"dolphin", "remote:/"}},
        Started{SystemTarget::TaskManager, kKde, {"plasma-systemmonitor"}},
        Started{SystemTarget::TaskManager, {"lxtask"}, {"lxtask"}},
        Started{SystemTarget::FileManager, kKde, {"xdg-open", "/home/user"}},
        Started{SystemTarget::FileManager, {"caja"}, {"caja", "/home/user"}},
        Started{SystemTarget::RegistryEditor,
                kKde,
                {"xdg-open", "/home/user/.config/Tavro软件系列/Orvoca.ini"}},
        Started{SystemTarget::RegistryEditor,
                {"gio"},
                {"gio", "open", "/home/user/.config/Tavro软件系列/Orvoca.ini"}},
        Started{SystemTarget::MyDocuments, kKde, {"xdg-open", "/home/user/文档"}},
        Started{SystemTarget::MyDocuments, {"pcmanfm"}, {"pcmanfm", "/home/user/文档"}},
        Started{SystemTarget::Printers, kKde, {"kcmshell6", "kcm_printer_manager"}},
        Started{SystemTarget::Printers, kBare, {"xdg-open", "http://localhost:631/printers/"}}));

TEST(DesktopEquivalents, NothingInstalledStartsNothing) {
    RecordingDesktopShell shell;
    DesktopEquivalents equivalents(shell, kPlaces);
    // One object serves the whole sweep. Finding no installed candidate has to end quietly,
    // without falling back to opening something.
    for (auto target : kAllTargets) equivalents.start(target);
    EXPECT_TRUE(shell.started.empty());
    EXPECT_TRUE(shell.opened.empty());
}

TEST(DesktopEquivalents, EveryTargetHasCandidatesAndNoneGoesThroughAShell) {
    for (auto target : kAllTargets) {
        // Asks for the candidate list itself instead of starting it, so entries that would lose to
        // an earlier candidate are checked too.
        const auto candidates = desktopEquivalents(target, kPlaces);
        EXPECT_FALSE(candidates.empty());
        for (const auto& argv : candidates) {
            // Ends the test on an empty vector, because the loop below reads its first element.
            ASSERT_FALSE(argv.empty());
            // Compares the program name, the first argument, as exact text. Arguments must reach
            // the program as separate strings; a shell in between would interpret spaces and
            // quotes in a path.
            for (const char* shell : {"sh", "bash", "dash", "env", "xterm"}) {
                EXPECT_NE(argv.front(), shell);
            }
        }
    }
}

// The XDG folders are read from a private configuration folder.
class XdgFoldersTest : public ::testing::Test {
protected:
    // Both variables are saved before either is changed; saving afterwards would record the test's
    // own values and restore those.
    void SetUp() override {
        saveEnvironment("HOME");
        saveEnvironment("XDG_CONFIG_HOME");
        setenv("HOME", "/home/tester", 1);
        setenv("XDG_CONFIG_HOME", (folder_.path() / "config").c_str(), 1);
    }
    // GoogleTest runs this even after a failed assertion in the test body, so the changed
    // environment does not leak into later tests of the same process.
    void TearDown() override {
        for (const auto& [name, value] : saved_) {
            // An empty optional means the variable did not exist. It is removed again instead of
            // being set to an empty string, which a reader of the environment can tell apart.
            if (value) {
                setenv(name.c_str(), value->c_str(), 1);
            } else {
                unsetenv(name.c_str());
            }
        }
    }
    void saveEnvironment(const std::string& name) {
        // The pointer from getenv may become stale once setenv changes the variable, so the text
        // is copied into saved_ at once.
        const char* value = std::getenv(name.c_str());
        saved_.emplace_back(name, value ? std::optional<std::string>(value) : std::nullopt);
    }
    // Writes below the folder that SetUp made XDG_CONFIG_HOME, so this has to come before the
    // lookup that should see the text.
    void writeUserDirs(std::string_view text) const {
        folder_.writeFile("config/user-dirs.dirs", text);
    }

    test::TestProgramFolder folder_;
    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

// Covers the value syntax: "$HOME/桌面" becomes /home/tester/桌面, an escaped quote loses its
// backslash, and "$HOME/" gives /home/tester without the trailing slash.
TEST_F(XdgFoldersTest, UserDirsNameTheDesktopAndDocuments) {
    writeUserDirs(
        "# written by xdg-user-dirs-update\n"
        "XDG_DESKTOP_DIR=\"$HOME/桌面\"\n"
        "XDG_DOCUMENTS_DIR=\"/data/my \\\"docs\\\"\"\n"
        "XDG_DOWNLOAD_DIR=\"$HOME/\"\n");
    EXPECT_EQ(XdgDesktopFolder().desktopFolder(), utf8Path("/home/tester/桌面"));
    EXPECT_EQ(xdgUserDir("DOCUMENTS", "Documents"), "/data/my \"docs\"");
    EXPECT_EQ(xdgUserDir("DOWNLOAD", "Downloads"), "/home/tester");
    // The combined places must agree with the single lookup of DOCUMENTS above.
    EXPECT_EQ(userDesktopPlaces().documents, "/data/my \"docs\"");
}

TEST_F(XdgFoldersTest, MissingOrBrokenEntriesFallBackBelowHome) {
    // Checked before any user-dirs.dirs has been written by this test, so this is the case of the
    // missing file.
    EXPECT_EQ(XdgDesktopFolder().desktopFolder(), "/home/tester/Desktop");
    // Three ways to be unusable: a value that is neither quoted nor absolute, a quote that is not
    // closed, and a key that merely begins with XDG_DESKTOP_DIR. The last would give /wrong/key if
    // keys were matched by prefix.
    writeUserDirs(
        "XDG_DESKTOP_DIR=relative/path\n"
        "XDG_DOCUMENTS_DIR=\"unterminated\n"
        "XDG_DESKTOP_DIRX=\"/wrong/key\"\n");
    EXPECT_EQ(XdgDesktopFolder().desktopFolder(), "/home/tester/Desktop");
    EXPECT_EQ(xdgUserDir("DOCUMENTS", "Documents"), "/home/tester/Documents");
}

TEST_F(XdgFoldersTest, TheSettingsFileIsTheOneTheSettingsAreWrittenTo) {
    EXPECT_EQ(programSettingsFile(),
              folder_.path() / "config" / utf8Path("Tavro软件系列") / "Orvoca.ini");
    // Qt derives its own path from the same organisation and application names. Comparing with it
    // keeps the file that is shown to the user identical to the one QSettings writes.
    QSettings settings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Tavro软件系列"),
                       QStringLiteral("Orvoca"));
    EXPECT_EQ(settings.fileName().toStdString(), programSettingsFile().string());
}

TEST(LogindPowerControl, AsksSystemdWithoutPromptsOrInhibitors) {
    RecordingDesktopShell shell;
    shell.installed = {"systemctl", "loginctl"};
    LogindPowerControl power(shell);
    power.powerOff();
    power.reboot();
    // The same object answers differently before and after the variable is removed, so the session
    // id has to be looked up at each logOff: "c7" ends that session, and without an id the user's
    // sessions are ended by numeric uid.
    setenv("XDG_SESSION_ID", "c7", 1);
    power.logOff();
    unsetenv("XDG_SESSION_ID");
    power.logOff();
    const std::vector<ArgumentVector> expected = {
        {"systemctl", "poweroff", "--check-inhibitors=no", "--no-ask-password"},
        {"systemctl", "reboot", "--check-inhibitors=no", "--no-ask-password"},
        {"loginctl", "terminate-session", "c7"},
        {"loginctl", "terminate-user", std::to_string(getuid())},
    };
    // Compares the whole list, so the order, the number of requests and each option count.
    EXPECT_EQ(shell.started, expected);
}

}  // namespace
}  // namespace orvoca
