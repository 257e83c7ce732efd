// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <filesystem>

#include "platform/instance_mark.h"

namespace orvoca {

// The mark is an flock on a lock file; the kernel releases it when the process ends.
class LockFileInstanceMark final : public InstanceMark {
public:
    explicit LockFileInstanceMark(std::filesystem::path lockFile);
    ~LockFileInstanceMark() override;
    LockFileInstanceMark(const LockFileInstanceMark&) = delete;
    LockFileInstanceMark& operator=(const LockFileInstanceMark&) = delete;

    InstanceMarkResult tryAcquire() override;

private:
    std::filesystem::path lockFile_;
    int fd_ = -1;
};

}  // namespace orvoca
