// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/support/x11/client_window.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <sstream>
#include <stdexcept>
#include <thread>

extern char** environ;

namespace orvoca::test {
namespace {

void appendUtf8(std::string& text, unsigned long c) {
    if (c < 0x80) {
        text += static_cast<char>(c);
    } else if (c < 0x800) {
        text += static_cast<char>(0xC0 | (c >> 6));
        text += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        text += static_cast<char>(0xE0 | (c >> 12));
        text += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        text += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        text += static_cast<char>(0xF0 | (c >> 18));
        text += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        text += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        text += static_cast<char>(0x80 | (c & 0x3F));
    }
}

}  // namespace

bool waitUntil(const std::function<bool()>& condition, std::chrono::milliseconds limit) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

ClientWindow::ClientWindow(const std::string& title, std::chrono::milliseconds mappingDelay,
                           Pings pings) {
    int pipeEnds[2];
    if (pipe2(pipeEnds, O_CLOEXEC) != 0) throw std::runtime_error("pipe");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
    const char* program = ORVOCA_X11_TEST_CLIENT;
    const std::string delay = std::to_string(mappingDelay.count());
    const char* pingArgument = pings == Pings::Answered ? "ping" : "noping";
    char* argv[] = {const_cast<char*>(program), const_cast<char*>(title.c_str()),
                    const_cast<char*>(delay.c_str()), const_cast<char*>(pingArgument), nullptr};
    const int failed = posix_spawn(&pid_, program, &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    close(pipeEnds[1]);
    output_ = pipeEnds[0];
    if (failed != 0) throw std::runtime_error("cannot start the test client");
    if (!waitFor([&] { return window_ != 0; }))
        throw std::runtime_error("the test client did not map");
}

ClientWindow::~ClientWindow() {
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
    close(output_);
}

void ClientWindow::read() {
    for (;;) {
        pollfd p{output_, POLLIN, 0};
        if (poll(&p, 1, 0) <= 0 || (p.revents & POLLIN) == 0) return;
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

bool ClientWindow::waitFor(const std::function<bool()>& condition,
                           std::chrono::milliseconds limit) {
    return waitUntil(
        [&] {
            read();
            return condition();
        },
        limit);
}

std::string ClientWindow::waitForText(const std::string& expected,
                                      std::chrono::milliseconds limit) {
    waitFor([&] { return text_.size() >= expected.size(); }, limit);
    return text_;
}

void ClientWindow::clear() {
    read();
    text_.clear();
    keyEvents_.clear();
    buttons_.clear();
    closeRequests_ = 0;
}

void ClientWindow::handle(const std::string& line) {
    std::istringstream in(line);
    std::string kind;
    in >> kind;
    if (kind == "ready") {
        in >> window_;
    } else if (kind == "press" || kind == "release") {
        keyEvents_.push_back(line);
    } else if (kind == "char") {
        unsigned long c = 0;
        in >> std::hex >> c;
        appendUtf8(text_, c);
    } else if (kind == "button") {
        Click press;
        in >> press.button >> press.x >> press.y >> press.modifiers;
        buttons_.push_back(press);
    } else if (kind == "close-request") {
        ++closeRequests_;
    }
}

}  // namespace orvoca::test
