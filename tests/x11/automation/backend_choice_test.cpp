// SPDX-License-Identifier: GPL-3.0-or-later
#include <algorithm>
#include <cstdio>
#include <string>

#include "tests/x11/automation/client_fixture.h"

namespace orvoca::test {
namespace {

// Runs the printer in a fresh process with the environment changes of prefix ("env ..."),
// standard error and output together.
std::string firstCallOutput(const std::string& prefix) {
    const std::string command = prefix + " " ORVOCA_ACTIVE_TITLE_PRINTER " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) return "popen failed";
    std::string output;
    char buffer[512];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
        output.append(buffer, n);
    pclose(pipe);
    return output;
}

// Output without the lines of the Wayland routes built in, which are tried before X11 and are
// not available here.
std::string withoutWaylandRoutes(const std::string& output) {
    std::string kept;
    for (std::size_t begin = 0; begin < output.size();) {
        const std::size_t end = std::min(output.find('\n', begin), output.size() - 1);
        const std::string line = output.substr(begin, end + 1 - begin);
        const bool routeMissing = line.rfind("orvoca automation: back end ", 0) == 0 &&
                                  line.find(" not available") != std::string::npos &&
                                  line.find("back end x11 ") == std::string::npos;
        if (!routeMissing) kept += line;
        begin = end + 1;
    }
    return kept;
}

using BackendChoice = ClientFixture;

TEST_F(BackendChoice, TheDebugLineNamesTheChosenBackEndAndWhatItLacks) {
    struct Case {
        const char* environment;
        std::string output;
    };
    const std::string x11 = "orvoca automation: back end x11 chosen; it lacks nothing\n";
    const Case cases[] = {
        {"env -u WAYLAND_DISPLAY ORVOCA_AUTOMATION_DEBUG=1", x11 + title() + "\n"},
        // A Wayland session without a route of ours falls back to X11 (XWayland).
        {"env XDG_RUNTIME_DIR=/tmp WAYLAND_DISPLAY=orvoca-no-such-socket ORVOCA_AUTOMATION_DEBUG=1",
         x11 + title() + "\n"},
        {"env -u DISPLAY -u WAYLAND_DISPLAY ORVOCA_AUTOMATION_DEBUG=1",
         "orvoca automation: back end x11 not available\n"
         "orvoca automation: back end none chosen until a desktop is found; it lacks keys, "
         "pointer, caps lock, input "
         "block, windows\n\n"},
        {"env -u WAYLAND_DISPLAY -u ORVOCA_AUTOMATION_DEBUG", title() + "\n"},
        {"env -u WAYLAND_DISPLAY ORVOCA_AUTOMATION_DEBUG=0", title() + "\n"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(withoutWaylandRoutes(firstCallOutput(c.environment)), c.output) << c.environment;
}

}  // namespace
}  // namespace orvoca::test
