// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A crash or kill runs no code of ours, and a server (X11 with XTest, KWin's fake input) keeps
// keys pressed after their client is gone. While keys are held, a guard process beside the
// library (orvoca-key-guard for X11, orvoca-kwin-key-guard for KWin) is told which; when its
// socket closes with keys still named, it lets them go.

#include <sys/types.h>

#include <string>
#include <vector>

namespace orvoca::automation {

class HeldKeyGuard {
public:
    // program: the guard's file name beside the library.
    explicit HeldKeyGuard(std::string program) : program_(std::move(program)) {}
    HeldKeyGuard(const HeldKeyGuard&) = delete;
    HeldKeyGuard& operator=(const HeldKeyGuard&) = delete;
    // Closing the socket ends the guard; it lets go of what it was told last.
    ~HeldKeyGuard();

    // Tells the guard the key codes held now, starting it with argument (where it finds the
    // server) when keys are first held. Without the guard program nothing happens: the
    // library's own time limit still applies.
    void update(const std::string& argument, const std::vector<unsigned>& held);

private:
    bool start(const std::string& argument);

    std::string program_;
    int socket_ = -1;
    pid_t pid_ = -1;
    std::vector<unsigned> told_;
};

}  // namespace orvoca::automation
