// SPDX-License-Identifier: GPL-3.0-or-later
#include "automation/wayland/keycodes/paste_wait.h"

namespace orvoca::automation {
namespace {

// A paste that is served at all is served within this.
constexpr auto kPasteServedLimit = std::chrono::milliseconds(1000);
// Fetches of one paste follow each other this closely (the window's after a manager's).
constexpr auto kQuiet = std::chrono::milliseconds(150);

}  // namespace

void waitWhilePasteIsFetched(
    unsigned before, const std::function<unsigned()>& fetches,
    const std::function<void(unsigned, PasteClock::time_point)>& waitForFetch) {
    const auto end = PasteClock::now() + kPasteServedLimit;
    waitForFetch(before, end);
    for (unsigned seen = fetches(); seen != before;) {
        waitForFetch(seen, std::min(end, PasteClock::now() + kQuiet));
        const unsigned now = fetches();
        if (now == seen) break;
        seen = now;
    }
}

}  // namespace orvoca::automation
