// SPDX-License-Identifier: GPL-3.0-or-later
#include "automation/wayland/keycodes/clipboard_pipe.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>

namespace orvoca::automation {

// Drains a pipe in pieces of up to 64 KiB until end of file, a read error, the time limit or the
// size limit ends the loop, and returns what came by then.
std::string readFromClipboardOwner(int fd) {
    using Clock = std::chrono::steady_clock;
    std::string bytes;
    const auto deadline = Clock::now() + kClipboardOwnerLimit;
    char buffer[65536];
    for (;;) {
        // Worked out anew each round, so the limit covers the whole transfer and not each piece.
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        pollfd p{fd, POLLIN, 0};
        if (left.count() <= 0 || poll(&p, 1, static_cast<int>(left.count())) <= 0) break;
        const ssize_t n = read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        bytes.append(buffer, static_cast<std::size_t>(n));
        if (bytes.size() > kMaxClipboardTypeBytes) break;
    }
    close(fd);
    return bytes;
}

}  // namespace orvoca::automation
