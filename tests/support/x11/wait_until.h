// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Bounded polling: tests wait for a condition, never for a fixed time.

#include <chrono>
#include <functional>

namespace orvoca::test {

inline constexpr std::chrono::milliseconds kWaitLimit{10000};

// Checks condition until it holds (true) or limit has passed (false).
bool waitUntil(const std::function<bool()>& condition,
               std::chrono::milliseconds limit = kWaitLimit);

}  // namespace orvoca::test
