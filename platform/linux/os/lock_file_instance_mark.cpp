// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/linux/os/lock_file_instance_mark.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>

namespace orvoca {

// Keeps an exclusive flock for as long as fd_ stays open, so the descriptor is both the lock and
// the record of holding it; the destructor closes it and leaves the file in place.
LockFileInstanceMark::LockFileInstanceMark(std::filesystem::path lockFile)
    : lockFile_(std::move(lockFile)) {}

LockFileInstanceMark::~LockFileInstanceMark() {
    if (fd_ >= 0) ::close(fd_);
}

InstanceMarkResult LockFileInstanceMark::tryAcquire() {
    // A second open would ask for a lock of its own and be refused by the one already held here.
    if (fd_ >= 0) return InstanceMarkResult::Acquired;
    if (lockFile_.empty()) return InstanceMarkResult::Unavailable;
    // Close-on-exec, so that programs started by commands do not inherit the mark.
    int fd = ::open(lockFile_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) return InstanceMarkResult::Unavailable;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // Read before close(), which may overwrite errno.
        bool held = errno == EWOULDBLOCK;
        ::close(fd);
        return held ? InstanceMarkResult::HeldElsewhere : InstanceMarkResult::Unavailable;
    }
    fd_ = fd;
    return InstanceMarkResult::Acquired;
}

}  // namespace orvoca
