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

// What both readers say when the speech cannot be heard.
inline constexpr const char* kNoSoundMessage =
    "没有可用的声音输出设备（或声音输出出错），朗读已停止。请检查声音设置后再试。";

}  // namespace orvoca
