// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The channel "朗读文本" between two instances: a second start hands its file to the running
// instance's reader through it.

#include <string_view>

namespace orvoca {

inline constexpr std::string_view kReaderChannelName = "朗读文本";
inline constexpr int kReaderChannelTimeoutMs = 2000;

class ReaderChannelSender {
public:
    virtual ~ReaderChannelSender() = default;
    // Sends the bytes as one message; false when no listener answers within the time limit.
    virtual bool send(std::string_view bytes, int timeoutMs) = 0;
};

}  // namespace orvoca
