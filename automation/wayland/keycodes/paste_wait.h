// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// How long a paste through the clipboard keeps the pasted text there: until the window has
// fetched it. Any program may fetch it (a clipboard manager does at once), so the text stays
// until fetching has been quiet for a moment, and never longer than a paste is ever served in.

#include <chrono>
#include <functional>

namespace orvoca::automation {

using PasteClock = std::chrono::steady_clock;

// fetches: how often the pasted text was fetched so far. waitForFetch(seen, until): waits until
// that count differs from seen or until passes. before: the count when the paste keys went.
void waitWhilePasteIsFetched(
    unsigned before, const std::function<unsigned()>& fetches,
    const std::function<void(unsigned, PasteClock::time_point)>& waitForFetch);

}  // namespace orvoca::automation
