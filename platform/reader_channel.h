// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The channel "朗读文本" between two instances: a second start hands its file to the running
// instance's reader through it.

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace orvoca {

inline constexpr std::string_view kReaderChannelName = "朗读文本";
inline constexpr int kReaderChannelTimeoutMs = 2000;
// A message is a path: anything longer than a path can be is dropped unread.
inline constexpr std::size_t kReaderChannelMaximumBytes = 4096;

class ReaderChannelSender {
public:
    virtual ~ReaderChannelSender() = default;
    // Sends the bytes as one message; false when no listener answers within the time limit.
    virtual bool send(std::string_view bytes, int timeoutMs) = 0;
};

class ReaderChannelListener {
public:
    using Receiver = std::function<void(const std::string& bytes)>;
    virtual ~ReaderChannelListener() = default;
    // Listens for the whole life of the object; every whole message of 1 to
    // kReaderChannelMaximumBytes bytes goes to `receive` on the thread that called listen(). False
    // when the receiving end cannot be opened or another program listens there.
    virtual bool listen(Receiver receive) = 0;
};

}  // namespace orvoca
