// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/support/client_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <stdexcept>

// Runs a child program with its standard input and output on two pipes and cuts what it writes
// into whole lines. The constructor starts the child, readLines and writeLine use the pipe ends
// kept here, and end closes the input, signals and reaps. pid_ and input_ return to -1 once spent,
// so the destructor can call end again after a test did.
extern char** environ;

namespace orvoca::test {

ClientProcess::ClientProcess(const std::vector<std::string>& arguments) {
    int outputEnds[2];
    int inputEnds[2];
    if (pipe2(outputEnds, O_CLOEXEC) != 0) throw std::runtime_error("pipe");
    if (pipe2(inputEnds, O_CLOEXEC) != 0) {
        close(outputEnds[0]);
        close(outputEnds[1]);
        throw std::runtime_error("pipe");
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The copies made by dup2 lose O_CLOEXEC, while the original pipe ends close at exec.
    posix_spawn_file_actions_adddup2(&actions, outputEnds[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, inputEnds[0], STDIN_FILENO);
    std::vector<char*> argv;
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    const int failed = posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // With this write end left open here, read would never see end of file after the child exits.
    close(outputEnds[1]);
    close(inputEnds[0]);
    output_ = outputEnds[0];
    input_ = inputEnds[1];
    if (failed != 0) {
        pid_ = -1;
        close(output_);
        close(input_);
        throw std::runtime_error("cannot start " + arguments.at(0));
    }
}

ClientProcess::~ClientProcess() {
    end(SIGTERM);
    close(output_);
}

void ClientProcess::readLines(int timeoutMs,
                              const std::function<void(const std::string&)>& handle) {
    // Only the first poll waits; later rounds just drain what is there.
    for (int wait = timeoutMs;; wait = 0) {
        pollfd p{output_, POLLIN, 0};
        if (poll(&p, 1, wait) <= 0 || (p.revents & POLLIN) == 0) return;
        char buffer[4096];
        const ssize_t n = ::read(output_, buffer, sizeof buffer);
        if (n <= 0) return;
        pending_.append(buffer, static_cast<std::size_t>(n));
        // An unfinished line stays for the next call: "ab\ncd" hands over "ab" and keeps "cd".
        for (std::size_t end; (end = pending_.find('\n')) != std::string::npos;) {
            handle(pending_.substr(0, end));
            pending_.erase(0, end + 1);
        }
    }
}

bool ClientProcess::writeLine(const std::string& line) {
    const std::string whole = line + '\n';
    return write(input_, whole.data(), whole.size()) == static_cast<ssize_t>(whole.size());
}

int ClientProcess::end(int signal) {
    // Closed before waitpid, so that with signal 0 a child reading to end of input can finish.
    if (input_ >= 0) close(input_);
    input_ = -1;
    if (pid_ <= 0) return 0;
    if (signal != 0) kill(pid_, signal);
    int status = 0;
    waitpid(pid_, &status, 0);
    pid_ = -1;
    return WIFSIGNALED(status) ? WTERMSIG(status) : 0;
}

bool ClientProcess::running() {
    if (pid_ <= 0) return false;
    // WNOHANG gives 0 while the child runs. Once reaped, its pid may be reused, so it is
    // forgotten.
    if (waitpid(pid_, nullptr, WNOHANG) == pid_) pid_ = -1;
    return pid_ > 0;
}

}  // namespace orvoca::test
