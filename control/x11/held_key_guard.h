// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A crash or kill runs no code of ours, and the server keeps keys pressed through XTest after
// their client is gone. While keys are held, a guard process (orvoca-key-guard, beside the
// library) is told which; when its socket closes with keys still named, it lets them go.

#include <X11/Xlib.h>
#include <sys/types.h>

#include <vector>

namespace orvoca::control {

class HeldKeyGuard {
public:
    HeldKeyGuard() = default;
    HeldKeyGuard(const HeldKeyGuard&) = delete;
    HeldKeyGuard& operator=(const HeldKeyGuard&) = delete;
    // Closing the socket ends the guard; it lets go of what it was told last.
    ~HeldKeyGuard();

    // Tells the guard the keys held now, starting it when keys are first held. Without the
    // guard program nothing happens: the library's own time limit still applies.
    void update(Display* d, const std::vector<KeyCode>& held);

private:
    bool start(Display* d);

    int socket_ = -1;
    pid_t pid_ = -1;
    std::vector<KeyCode> told_;
};

}  // namespace orvoca::control
