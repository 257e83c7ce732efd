// SPDX-License-Identifier: GPL-3.0-or-later
// The first window each program opens, found by the process that owns it, and the icon the window
// manager shows for it (_NET_WM_ICON): the program's, not the desktop's generic one.

#include <gtest/gtest.h>
// After gtest: Xlib defines None and others as macros.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/test_program_folder.h"

extern char** environ;

namespace orvoca::test {
namespace {

// Values of a 32-bit property, or nothing when the window has none.
std::vector<unsigned long> cardinals(Display* d, Window w, const char* name, Atom type) {
    Atom actual = None;
    int format = 0;
    unsigned long items = 0, after = 0;
    unsigned char* data = nullptr;
    std::vector<unsigned long> values;
    if (XGetWindowProperty(d, w, XInternAtom(d, name, False), 0, 1 << 20, False, type, &actual,
                           &format, &items, &after, &data) == Success &&
        data != nullptr && format == 32) {
        const auto* first = reinterpret_cast<const unsigned long*>(data);
        values.assign(first, first + items);
    }
    if (data != nullptr) XFree(data);
    return values;
}

// The sizes of the pictures in _NET_WM_ICON: width, height, then the pixels, for each.
std::set<unsigned long> iconSizes(Display* d, Window w) {
    const auto icon = cardinals(d, w, "_NET_WM_ICON", XA_CARDINAL);
    std::set<unsigned long> sizes;
    for (std::size_t i = 0; i + 1 < icon.size(); i += 2 + icon[i] * icon[i + 1]) {
        if (icon[i] == icon[i + 1]) sizes.insert(icon[i]);
    }
    return sizes;
}

// The managed windows of the process.
std::vector<Window> windowsOf(Display* d, pid_t pid) {
    std::vector<Window> found;
    for (unsigned long w : cardinals(d, DefaultRootWindow(d), "_NET_CLIENT_LIST", XA_WINDOW)) {
        const auto owner = cardinals(d, w, "_NET_WM_PID", XA_CARDINAL);
        if (!owner.empty() && static_cast<pid_t>(owner[0]) == pid) found.push_back(w);
    }
    return found;
}

class Program {
public:
    Program(const std::string& name, const std::vector<std::string>& arguments,
            const std::vector<std::string>& environment) {
        std::vector<std::string> argv{
            (std::filesystem::path(std::getenv("ORVOCA_PROGRAM_DIR")) / name).string()};
        argv.insert(argv.end(), arguments.begin(), arguments.end());
        std::vector<char*> args;
        for (auto& a : argv) args.push_back(a.data());
        args.push_back(nullptr);
        std::vector<std::string> env = environment;
        for (char** e = environ; *e != nullptr; ++e) env.emplace_back(*e);
        std::vector<char*> envp;
        for (auto& e : env) envp.push_back(e.data());
        envp.push_back(nullptr);
        if (posix_spawn(&pid_, args[0], nullptr, nullptr, args.data(), envp.data()) != 0) pid_ = -1;
    }
    ~Program() {
        if (pid_ <= 0) return;
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
    }
    pid_t pid() const { return pid_; }

private:
    pid_t pid_ = -1;
};

TEST(WindowIcons, EveryProgramsFirstWindowCarriesTheProgramsIcon) {
    ASSERT_NE(std::getenv("ORVOCA_PROGRAM_DIR"), nullptr);
    Display* d = XOpenDisplay(nullptr);
    ASSERT_NE(d, nullptr);
    // A window listed a moment ago may be gone: no error may end the test.
    XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
    TestProgramFolder home;
    std::filesystem::create_directories(home.path() / "runtime");
    std::filesystem::permissions(home.path() / "runtime", std::filesystem::perms::owner_all);
    home.writeFile("words.txt", "hello");
    const std::vector<std::string> environment = {
        "HOME=" + home.path().string(),
        "XDG_CONFIG_HOME=" + (home.path() / "config").string(),
        "XDG_DATA_HOME=" + (home.path() / "data").string(),
        "XDG_RUNTIME_DIR=" + (home.path() / "runtime").string(),
        "QT_QPA_PLATFORM=xcb",
    };
    struct Case {
        std::string program;
        std::vector<std::string> arguments;
        std::string what;
    };
    for (const Case& c :
         {Case{"schemeeditor", {}, "its usage box"}, Case{"orvoca-backup", {}, "the backup window"},
          Case{"voicecontrol", {(home.path() / "words.txt").string()}, "the compact reader"}}) {
        Program program(c.program, c.arguments, environment);
        ASSERT_GT(program.pid(), 0) << c.program;
        std::vector<Window> windows;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while ((windows = windowsOf(d, program.pid())).empty() &&
               std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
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
