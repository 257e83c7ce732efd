// SPDX-License-Identifier: GPL-3.0-or-later
#include "automation/wayland/common/say_once.h"
#include <cstdio>
#include <mutex>
#include <set>
#include <string>
namespace orvoca::automation {
// Prints each distinct message once per process; the mutex covers both the set of earlier messages
// and the printing, so threads cannot repeat or interleave them.
void sayOnce(std::string_view message) {
    static std::mutex mutex;
    static std::set<std::string, std::less<>> said;
    std::lock_guard lock(mutex);
    if (!said.emplace(message).second) return;
    std::fprintf(stderr, "orvoca automation: %.*s\n", static_cast<int>(message.size()),
                 message.data());
}
}  // namespace orvoca::automation
