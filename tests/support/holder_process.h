// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The holder program (tests/x11/automation/block_input_holder.cpp) as a process of its own: it
// blocks input or holds Ctrl and Shift through the automation library, says "ready", then waits
// to be killed ("wait") or crashes once its input closes ("crash"), never letting go itself.

#include <signal.h>

#include <chrono>
#include <string>

#include "tests/support/client_process.h"

namespace orvoca::test {

class HolderProcess {
public:
    // mode "wait" or "crash"; what "input" or "keys".
    HolderProcess(const char* program, const char* mode, const char* what)
        : process_({program, mode, what}) {}

    // Until it has blocked or holds the keys (true), it ended, or ten seconds passed.
    bool waitReady() {
        bool ready = false;
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!ready && process_.running() && std::chrono::steady_clock::now() < end)
            process_.readLines(100, [&](const std::string& line) { ready = line == "ready"; });
        return ready;
    }
    // Kills it, or makes it crash; gives the signal that ended it.
    int end(bool kill) { return process_.end(kill ? SIGKILL : 0); }

private:
    ClientProcess process_;
};

}  // namespace orvoca::test
