// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A test client: a separate process that tells what it receives, a line each, on its output and
// takes commands, a line each, on its input. Ended when this goes.

#include <sys/types.h>

#include <functional>
#include <string>
#include <vector>

namespace orvoca::test {

class ClientProcess {
public:
    // Starts the program with these arguments (the first is the program); throws when it cannot.
    explicit ClientProcess(const std::vector<std::string>& arguments);
    ~ClientProcess();
    ClientProcess(const ClientProcess&) = delete;
    ClientProcess& operator=(const ClientProcess&) = delete;

    // Hands every whole line that has arrived to handle, waiting up to timeoutMs for the first
    // output when none is there yet.
    void readLines(int timeoutMs, const std::function<void(const std::string&)>& handle);
    // Writes a line (with its newline) to the client's input; false when it takes none.
    bool writeLine(const std::string& line);
    bool running();
    // Sends signal (none when 0), closes the client's input and waits for the client to end;
    // gives the signal that ended it, 0 when it exited.
    int end(int signal);

private:
    pid_t pid_ = -1;
    int output_ = -1;
    int input_ = -1;
    std::string pending_;
};

}  // namespace orvoca::test
