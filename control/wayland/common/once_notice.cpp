// SPDX-License-Identifier: GPL-3.0-or-later
#include "control/wayland/common/once_notice.h"

#include <cstdio>
#include <mutex>
#include <set>
#include <string>

namespace orvoca::control {

// Remembers each line printed in a set shared by the whole process; the mutex keeps concurrent
// callers from printing one twice.
void sayOnce(std::string_view route, std::string_view what) {
    static std::mutex mutex;
    static std::set<std::string> said;
    std::lock_guard lock(mutex);
    std::string line = std::string(route) + ": " + std::string(what);
    // second is false when the set already held the line.
    if (!said.insert(line).second) return;
    std::fprintf(stderr, "orvoca automation: %s\n", line.c_str());
}

}  // namespace orvoca::control
