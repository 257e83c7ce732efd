// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/support/wayland/wayland_client.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <sstream>
#include <stdexcept>

extern char** environ;

namespace orvoca::test {

WaylandClient::WaylandClient(const std::string& title, const std::string& appId) {
    int ends[2];
    int commands[2];
    if (pipe2(ends, O_CLOEXEC) != 0 || pipe2(commands, O_CLOEXEC) != 0)
        throw std::runtime_error("pipe");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, ends[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, commands[0], STDIN_FILENO);
    const char* program = ORVOCA_WAYLAND_TEST_CLIENT;
    char* argv[] = {const_cast<char*>(program), const_cast<char*>(title.c_str()),
                    const_cast<char*>(appId.c_str()), nullptr};
    const int failed = posix_spawn(&pid_, program, &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    close(ends[1]);
    close(commands[0]);
    output_ = ends[0];
    input_ = commands[1];
    if (failed != 0) throw std::runtime_error("cannot start the Wayland test client");
    if (!waitFor([this] { return shown_; }))
        throw std::runtime_error("the Wayland test client did not show its window");
}

WaylandClient::~WaylandClient() {
    if (pid_ > 0) {
        kill(pid_, SIGTERM);
        waitpid(pid_, nullptr, 0);
    }
    close(output_);
    close(input_);
}

void WaylandClient::copy(const std::string& text) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string line = "copy ";
    for (unsigned char c : text) {
        line += kDigits[c >> 4];
        line += kDigits[c & 15];
    }
    line += '\n';
    if (write(input_, line.data(), line.size()) != static_cast<ssize_t>(line.size()))
        throw std::runtime_error("the Wayland test client takes no commands");
}

bool WaylandClient::running() {
    if (pid_ <= 0) return false;
    if (waitpid(pid_, nullptr, WNOHANG) == pid_) pid_ = -1;
    return pid_ > 0;
}

void WaylandClient::read(int timeoutMs) {
    for (int wait = timeoutMs;; wait = 0) {
        pollfd p{output_, POLLIN, 0};
        if (poll(&p, 1, wait) <= 0 || (p.revents & POLLIN) == 0) return;
        char buffer[4096];
        const ssize_t n = ::read(output_, buffer, sizeof buffer);
        if (n <= 0) return;
        pending_.append(buffer, static_cast<std::size_t>(n));
        for (std::size_t end; (end = pending_.find('\n')) != std::string::npos;) {
            handle(pending_.substr(0, end));
            pending_.erase(0, end + 1);
        }
    }
}

bool WaylandClient::waitFor(const std::function<bool()>& condition,
                            std::chrono::milliseconds limit) {
    const auto end = std::chrono::steady_clock::now() + limit;
    read(0);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > end) return false;
        read(10);
    }
    return true;
}

void WaylandClient::clear() {
    read(0);
    text_.clear();
    keyEvents_.clear();
    clicks_.clear();
    closeRequests_ = 0;
}

void WaylandClient::handle(const std::string& line) {
    std::istringstream in(line);
    std::string kind;
    in >> kind;
    if (kind == "ready") {
        shown_ = true;
    } else if (kind == "active") {
        int on = 0;
        in >> on;
        active_ = on != 0;
    } else if (kind == "press" || kind == "release") {
        keyEvents_.push_back(line);
    } else if (kind == "text") {
        std::string hex;
        in >> hex;
        for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
            text_ += static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16));
    } else if (kind == "button") {
        WaylandClick click;
        in >> click.button >> click.x >> click.y >> click.modifiers;
        clicks_.push_back(click);
    } else if (kind == "state") {
        in >> state_;
    } else if (kind == "close-request") {
        ++closeRequests_;
    } else if (kind == "frame") {
        in >> frameLeft_ >> frameTop_;
    } else if (kind == "clipboard") {
        std::string hex;
        in >> hex;
        clipboard_.clear();
        for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
            clipboard_ += static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16));
    }
}

}  // namespace orvoca::test
