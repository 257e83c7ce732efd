// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <string>

namespace orvoca {

// The path a reader channel message carries: its bytes up to the first zero byte, as UTF-8 or,
// from an older sender, code page 936. Nothing for an empty or unreadable message.
std::optional<std::string> readerMessagePath(const std::string& bytes);

// The file argument of a start, made absolute against this process's working folder: the running
// reader it may be handed to works in a folder of its own. Empty stays empty.
std::string absoluteFileArgument(const std::string& argumentText);

}  // namespace orvoca
