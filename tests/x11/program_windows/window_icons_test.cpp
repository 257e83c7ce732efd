// SPDX-License-Identifier: GPL-3.0-or-later
// The first window each program opens, found by the process that owns it, and the icon the window
// manager shows for it (_NET_WM_ICON): the program's, not the desktop's generic one.

#include "tests/x11/program_windows/program_process.h"

namespace orvoca::test {
namespace {

TEST(WindowIcons, EveryProgramsFirstWindowCarriesTheProgramsIcon) {
    ASSERT_NE(std::getenv("ORVOCA_PROGRAM_DIR"), nullptr);
    Display* d = XOpenDisplay(nullptr);
    ASSERT_NE(d, nullptr);
    // A window listed a moment ago may be gone: no error may end the test.
    XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
    ProgramHome home;
    home.folder.writeFile("words.txt", "hello");
    struct Case {
        std::string program;
        std::vector<std::string> arguments;
        std::string what;
    };
    for (const Case& c :
         {Case{"schemeeditor", {}, "its usage box"}, Case{"orvoca-backup", {}, "the backup window"},
          Case{"voicecontrol",
               {(home.folder.path() / "words.txt").string()},
               "the compact reader"}}) {
        Program program(c.program, c.arguments, home.environment());
        ASSERT_GT(program.pid(), 0) << c.program;
        const auto windows = waitForWindowsOf(d, program.pid());
        ASSERT_FALSE(windows.empty()) << c.program << ": no window came";
        // The toolkit's generic icon is one 48x48 picture; the program's comes in the sizes of
        // its icon theme.
        EXPECT_EQ(iconSizes(d, windows.front()),
                  (std::set<unsigned long>{16, 22, 24, 32, 48, 64, 128, 256}))
            << c.program << ": " << c.what;
    }
    XCloseDisplay(d);
}

}  // namespace
}  // namespace orvoca::test
