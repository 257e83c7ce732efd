// SPDX-License-Identifier: GPL-3.0-or-later
// The XDG autostart entry of voicecontrol: written and removed on request, valid for the desktop
// (checked with desktop-file-validate), and starting exactly the program's path.

#include "platform/linux/os/xdg_autostart.h"

#include "platform/linux/os/desktop_entry_exec.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

namespace orvoca {
namespace {

// Checks the autostart entry in a temporary configuration folder, so the desktop settings of
// whoever runs the tests stay untouched. The constructor points XDG_CONFIG_HOME at that folder
// before a test body asks for the entry file, and the destructor puts the earlier value back. The
// tests switch the entry on, read it back as raw text and pass it to desktop-file-validate, which
// must be installed.
class XdgAutostartTest : public ::testing::Test {
protected:
    XdgAutostartTest() {
        // The value is copied before setenv, which may invalidate the pointer that getenv
        // returned.
        if (const char* old = std::getenv("XDG_CONFIG_HOME")) kept_ = old;
        setenv("XDG_CONFIG_HOME", config.path().toUtf8().constData(), 1);
    }
    ~XdgAutostartTest() override {
        // An unset variable and one set to an empty string are different states; the optional
        // keeps them apart, so each is restored as it was.
        if (kept_) {
            setenv("XDG_CONFIG_HOME", kept_->c_str(), 1);
        } else {
            unsetenv("XDG_CONFIG_HOME");
        }
    }
    static std::string entryText() {
        // A file that cannot be opened gives an empty string, which then fails the search for the
        // Exec line.
        std::ifstream in(XdgAutostart::entryFile(), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    QTemporaryDir config;

private:
    std::optional<std::string> kept_;
};

TEST_F(XdgAutostartTest, IsOffUntilTurnedOnAndWritesAValidEntryThatStartsTheProgram) {
    XdgAutostart autostart("/usr/lib/orvoca/voicecontrol");
    EXPECT_FALSE(autostart.isEnabled());
    ASSERT_TRUE(autostart.setEnabled(true));
    EXPECT_TRUE(autostart.isEnabled());
    EXPECT_EQ(XdgAutostart::entryFile().parent_path(),
              std::filesystem::path(config.path().toStdString()) / "autostart");
    const std::string text = entryText();
    // The line breaks on both sides pin the whole line, so nothing may follow the quoted path,
    // such as an added argument.
    EXPECT_NE(text.find("\nExec=\"/usr/lib/orvoca/voicecontrol\"\n"), std::string::npos) << text;
    const std::string validate =
        "desktop-file-validate '" + XdgAutostart::entryFile().string() + "'";
    EXPECT_EQ(std::system(validate.c_str()), 0);

    ASSERT_TRUE(autostart.setEnabled(false));
    EXPECT_FALSE(autostart.isEnabled());
    EXPECT_FALSE(std::filesystem::exists(XdgAutostart::entryFile()));
    EXPECT_TRUE(autostart.setEnabled(false));  // nothing to remove is no failure
}

TEST_F(XdgAutostartTest, QuotesEveryCharacterThatTheExecKeyReserves) {
    struct Case {
        const char* path;
        // The expected text has passed two layers of escaping. Quoting puts a backslash before ",
        // `, $ and \, then the entry file's string rules double each backslash: one backslash in
        // the path becomes two, then four. A percent sign is doubled because a single one starts a
        // field code, and a line break becomes \n.
        const char* exec;
    } const cases[] = {
        {"/opt/我的 程序/voicecontrol", "\"/opt/我的 程序/voicecontrol\""},
        {"/opt/a\"b`c$d/v", "\"/opt/a\\\\\"b\\\\`c\\\\$d/v\""},
        {"/opt/back\\slash/v", "\"/opt/back\\\\\\\\slash/v\""},
        {"/opt/100%/v", "\"/opt/100%%/v\""},
        {"/opt/line\nbreak/v", "\"/opt/line\\nbreak/v\""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(desktopEntryExec(c.path), c.exec) << c.path;
        // The entry file does not depend on the path, so each round replaces the entry of the
        // round before.
        XdgAutostart autostart(c.path);
        ASSERT_TRUE(autostart.setEnabled(true)) << c.path;
        const std::string validate =
            "desktop-file-validate '" + XdgAutostart::entryFile().string() + "' >/dev/null";
        EXPECT_EQ(std::system(validate.c_str()), 0) << c.path;
    }
}

}  // namespace
}  // namespace orvoca
