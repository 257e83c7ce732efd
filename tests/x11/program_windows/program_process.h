// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A program of the program folder started on the test's X server with a home of its own, and
// the X windows it owns.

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

// Values of a 32-bit property, or nothing when the window has none.
inline std::vector<unsigned long> cardinals(Display* d, Window w, const char* name, Atom type) {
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
inline std::set<unsigned long> iconSizes(Display* d, Window w) {
    const auto icon = cardinals(d, w, "_NET_WM_ICON", XA_CARDINAL);
    std::set<unsigned long> sizes;
    for (std::size_t i = 0; i + 1 < icon.size(); i += 2 + icon[i] * icon[i + 1]) {
        if (icon[i] == icon[i + 1]) sizes.insert(icon[i]);
    }
    return sizes;
}

// The managed windows of the process.
inline std::vector<Window> windowsOf(Display* d, pid_t pid) {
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

// The process's managed windows, waited for (at most 30 seconds); empty when none came.
inline std::vector<Window> waitForWindowsOf(Display* d, pid_t pid) {
    std::vector<Window> windows;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while ((windows = windowsOf(d, pid)).empty() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    return windows;
}

// A home, settings, data and runtime folder of the test's own; the text recognizer, no wizard.
struct ProgramHome {
    ProgramHome() {
        std::filesystem::create_directories(folder.path() / "runtime");
        std::filesystem::permissions(folder.path() / "runtime", std::filesystem::perms::owner_all);
        folder.writeFile("config/Tavro软件系列/Orvoca.ini",
                         "[General]\nrecognizer=text\nxiangdao=\xe5\x81\x87\n");
    }
    std::vector<std::string> environment() const {
        return {"HOME=" + folder.path().string(),
                "XDG_CONFIG_HOME=" + (folder.path() / "config").string(),
                "XDG_DATA_HOME=" + (folder.path() / "data").string(),
                "XDG_RUNTIME_DIR=" + (folder.path() / "runtime").string(), "QT_QPA_PLATFORM=xcb"};
    }
    TestProgramFolder folder;
};

}  // namespace orvoca::test
