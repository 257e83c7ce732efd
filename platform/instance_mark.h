// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The single-instance mark: held by the first running instance of a program until its process
// ends in any way, crash included.

namespace orvoca {

enum class InstanceMarkResult {
    Acquired,       // this process holds the mark now
    HeldElsewhere,  // another running process holds it
    Unavailable,    // the mark cannot be created here; callers go on as if acquired
};

class InstanceMark {
public:
    virtual ~InstanceMark() = default;
    virtual InstanceMarkResult tryAcquire() = 0;
};

}  // namespace orvoca
