// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <filesystem>

#include "platform/reader_channel.h"

namespace orvoca {

// The sending end of a local socket channel; the socket lives in the user's private runtime
// folder, so only the same user reaches it.
class LocalChannelSender final : public ReaderChannelSender {
public:
    explicit LocalChannelSender(std::filesystem::path socketPath)
        : socketPath_(std::move(socketPath)) {}
    bool send(std::string_view bytes, int timeoutMs) override;

private:
    std::filesystem::path socketPath_;
};

}  // namespace orvoca
