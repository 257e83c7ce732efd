// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// HTTP GET of short answers (the update service).

#include <cstddef>
#include <optional>
#include <string>

namespace orvoca {

class HttpClient {
public:
    virtual ~HttpClient() = default;
    // The body of a GET of an http or https address; nullopt when the request fails, is not
    // answered in time, or the body would be longer than maxBytes. Blocks the calling thread
    // until then; safe to call from several threads at once.
    virtual std::optional<std::string> get(const std::string& url, std::size_t maxBytes) = 0;
};

}  // namespace orvoca
