// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The Qt target program (paste_target.cpp) run as another X client, with the lines it reports.

#include <optional>
#include <string>
#include <vector>

#include "tests/support/client_process.h"
#include "tests/support/qt_test_application.h"

namespace orvoca::test {

// Its application name is the class of its window, a line edit 22 pixels high.
class TargetProcess {
public:
    // The build names the program for the tests that use it.
    explicit TargetProcess(const std::string& applicationName)
        : process_({ORVOCA_PASTE_TARGET, applicationName}) {}

    // The text after "kind " of the first line of that kind not yet taken, while this process
    // keeps serving the clipboard; nothing when none came in time.
    std::optional<std::string> next(const std::string& kind) {
        std::optional<std::string> found;
        processEventsUntil(
            [&] {
                read();
                for (auto it = lines_.begin(); it != lines_.end(); ++it) {
                    if (it->rfind(kind + " ", 0) == 0) {
                        found = it->substr(kind.size() + 1);
                        lines_.erase(lines_.begin(), it + 1);
                        return true;
                    }
                }
                return false;
            },
            std::chrono::seconds(10));
        return found;
    }

private:
    void read() {
        process_.readLines(0, [this](const std::string& line) { lines_.push_back(line); });
    }

    ClientProcess process_;
    std::vector<std::string> lines_;
};

}  // namespace orvoca::test
