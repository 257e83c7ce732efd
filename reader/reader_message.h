// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <string>

namespace orvoca {

// The path a reader channel message carries: its bytes up to the first zero byte, as UTF-8 or,
// from an older sender, code page 936. Nothing for an empty or unreadable message.
std::optional<std::string> readerMessagePath(const std::string& bytes);

}  // namespace orvoca
