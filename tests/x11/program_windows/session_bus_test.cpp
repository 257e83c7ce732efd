// SPDX-License-Identifier: GPL-3.0-or-later
// On an X session without a message bus, no program starts one of its own: the D-Bus library's
// autolaunch would leave a dbus-daemon running after the program has ended.

#include <fstream>
#include <ios>
#include <iterator>
#include <sstream>

#include "tests/x11/program_windows/program_process.h"

namespace orvoca::test {
namespace {

// Empty when the process ended meanwhile: reading its files then fails with ESRCH.
std::string fileText(const std::filesystem::path& file) {
    try {
        std::ifstream in(file, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    } catch (const std::ios_base::failure&) {
        return {};
    }
}

// When the process started, in clock ticks since boot (field 22 of its stat line).
unsigned long long startTime(const std::filesystem::path& process) {
    const std::string stat = fileText(process / "stat");
    const auto afterName = stat.rfind(')');
    if (afterName == std::string::npos) return 0;
    std::istringstream fields(stat.substr(afterName + 2));
    std::string field;
    for (int i = 3; i < 22 && fields >> field; ++i) {
    }
    unsigned long long ticks = 0;
    fields >> ticks;
    return ticks;
}

// Processes of dbus-launch or dbus-daemon started for this X display since this test began
// (a display number is used again once its server has gone; an old bus may linger for it).
std::vector<std::string> busProcessesOfThisDisplay() {
    static const unsigned long long testStart = startTime("/proc/self");
    const std::string display = std::string("DISPLAY=") + std::getenv("DISPLAY");
    std::vector<std::string> found;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator("/proc", ec)) {
        const std::string name = entry.path().filename().string();
        if (name.find_first_not_of("0123456789") != std::string::npos) continue;  // no process
        if (startTime(entry.path()) < testStart) continue;
        const std::string command = fileText(entry.path() / "cmdline");
        if (command.rfind("dbus-launch", 0) != 0 &&
            command.find("dbus-daemon") == std::string::npos)
            continue;
        const std::string environment = fileText(entry.path() / "environ");
        if (environment.find(display + '\0') != std::string::npos) found.push_back(command);
    }
    return found;
}

TEST(SessionBus, NoProgramLeavesABusOfItsOwnBehind) {
    ASSERT_NE(std::getenv("DISPLAY"), nullptr);
    ASSERT_TRUE(busProcessesOfThisDisplay().empty()) << "the X server came with a bus";
    Display* d = XOpenDisplay(nullptr);
    ASSERT_NE(d, nullptr);
    XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
    ProgramHome home;
    // No bus named: the environment of a bare X session.
    unsetenv("DBUS_SESSION_BUS_ADDRESS");
    for (const char* name : {"voicecontrol", "schemeeditor", "orvoca-backup"}) {
        {
            Program program(name, {}, home.environment());
            ASSERT_GT(program.pid(), 0) << name;
            ASSERT_FALSE(waitForWindowsOf(d, program.pid()).empty()) << name << ": no window came";
            // The tray icon, the theme and the accessibility bridge have asked for the bus by now.
            std::this_thread::sleep_for(std::chrono::seconds(1));
        }
        EXPECT_EQ(busProcessesOfThisDisplay(), std::vector<std::string>{}) << name;
    }
    XCloseDisplay(d);
}

}  // namespace
}  // namespace orvoca::test
