// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The Qt target program (paste_target.cpp) run as another X client, with the lines it reports.

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "tests/support/qt_test_application.h"

extern char** environ;

namespace orvoca::test {

// Its application name is the class of its window, a line edit 22 pixels high.
class TargetProcess {
public:
    explicit TargetProcess(const std::string& applicationName) {
        int ends[2];
        if (pipe2(ends, O_CLOEXEC) != 0) throw std::runtime_error("pipe");
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, ends[1], STDOUT_FILENO);
        // The build names the program for the tests that use it.
        const char* program = ORVOCA_PASTE_TARGET;
        char* argv[] = {const_cast<char*>(program), const_cast<char*>(applicationName.c_str()),
                        nullptr};
        posix_spawn(&pid_, program, &actions, nullptr, argv, environ);
        posix_spawn_file_actions_destroy(&actions);
        close(ends[1]);
        output_ = ends[0];
    }
    ~TargetProcess() {
        kill(pid_, SIGTERM);
        waitpid(pid_, nullptr, 0);
        close(output_);
    }
    TargetProcess(const TargetProcess&) = delete;
    TargetProcess& operator=(const TargetProcess&) = delete;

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
        for (;;) {
            pollfd p{output_, POLLIN, 0};
            if (poll(&p, 1, 0) <= 0) return;
            char buffer[1024];
            const ssize_t n = ::read(output_, buffer, sizeof buffer);
            if (n <= 0) return;
            pending_.append(buffer, static_cast<std::size_t>(n));
            for (std::size_t end; (end = pending_.find('\n')) != std::string::npos;) {
                lines_.push_back(pending_.substr(0, end));
                pending_.erase(0, end + 1);
            }
        }
    }

    pid_t pid_ = -1;
    int output_ = -1;
    std::string pending_;
    std::vector<std::string> lines_;
};

}  // namespace orvoca::test
