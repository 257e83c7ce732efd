// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Reading a type of the clipboard from the pipe its owner writes it into.

#include <chrono>
#include <cstddef>
#include <string>

namespace orvoca::automation {

// A clipboard owner answers at once or never.
inline constexpr auto kClipboardOwnerLimit = std::chrono::milliseconds(1000);
// A huge image is left behind rather than taking memory without bound.
inline constexpr std::size_t kMaxClipboardTypeBytes = 64u << 20;

// What the owner wrote into fd until it closed its end, kClipboardOwnerLimit passed or more than
// kMaxClipboardTypeBytes came (then the caller drops it). Closes fd.
std::string readFromClipboardOwner(int fd);

}  // namespace orvoca::automation
