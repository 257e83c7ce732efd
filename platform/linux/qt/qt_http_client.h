// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <chrono>

#include "platform/http_client.h"

namespace orvoca {

// GET through Qt Network with a deadline for the whole request. Each call has its own network
// manager and event loop, so any thread may call it.
class QtHttpClient final : public HttpClient {
public:
    static constexpr std::chrono::milliseconds kDefaultTimeout{5000};

    explicit QtHttpClient(std::chrono::milliseconds timeout = kDefaultTimeout)
        : timeout_(timeout) {}
    std::optional<std::string> get(const std::string& url, std::size_t maxBytes) override;
    // No deadline: a model file takes as long as the line needs; the user can cancel.
    std::unique_ptr<HttpDownload> download(const std::string& url,
                                           const std::filesystem::path& file,
                                           HttpDownloadHandlers handlers) override;

private:
    std::chrono::milliseconds timeout_;
};

}  // namespace orvoca
