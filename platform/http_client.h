// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// HTTP GET of short answers (the update service) and of files in the background (models).

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace orvoca {

// A file being fetched. Destroying it cancels the fetch: nothing is reported after that.
class HttpDownload {
public:
    virtual ~HttpDownload() = default;
};

struct HttpDownloadHandlers {
    // Bytes so far and in all (-1 while unknown).
    std::function<void(std::int64_t received, std::int64_t total)> progress;
    // The file holds the whole body (true), or the fetch failed and the file is incomplete.
    std::function<void(bool whole)> finished;
};

class HttpClient {
public:
    virtual ~HttpClient() = default;
    // The body of a GET of an http or https address; nullopt when the request fails, is not
    // answered in time, or the body would be longer than maxBytes. Blocks the calling thread
    // until then; safe to call from several threads at once.
    virtual std::optional<std::string> get(const std::string& url, std::size_t maxBytes) = 0;
    // GETs an http or https address into `file` (replaced) without blocking; the handlers are
    // called on the calling thread, which runs an event loop. Nothing when the fetch cannot start.
    virtual std::unique_ptr<HttpDownload> download(const std::string& url,
                                                   const std::filesystem::path& file,
                                                   HttpDownloadHandlers handlers) = 0;
};

}  // namespace orvoca
