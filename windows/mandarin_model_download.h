// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Downloads the Mandarin model files one after another into a folder beside the user's model
// folder, checks each file's SHA-256, and only when every file is whole puts the folder in
// place. A failed, broken or cancelled download leaves the model folder as it was.

#include <QObject>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/http_client.h"

namespace orvoca {

struct ModelFile {
    std::string path;  // relative to the model folder
    std::string sha256;
    std::string url;
};

// The list of the setting speech/mandarinDownload ("<file> <SHA-256> <address>" entries
// separated by ";"). Nothing when an entry is malformed: a path that leaves the folder (absolute,
// with ".."), a checksum that is not 64 hex digits, or no http/https address.
std::optional<std::vector<ModelFile>> parseModelFiles(const std::string& text);

enum class DownloadOutcome { Installed, Cancelled, Failed };

class MandarinModelDownload {
public:
    using Progress = std::function<void(int percent)>;
    // Failed comes with a sentence for the user.
    using Finished = std::function<void(DownloadOutcome outcome, const std::string& message)>;

    MandarinModelDownload(HttpClient& http, std::vector<ModelFile> files,
                          std::filesystem::path modelFolder);
    ~MandarinModelDownload();

    // Reports on the calling thread, which runs an event loop.
    void start(Progress progress, Finished finished);
    // Ends the download; Finished reports Cancelled.
    void cancel();
    bool running() const { return current_ != nullptr; }

private:
    void fetch(size_t index);
    void fileDone(size_t index, bool whole);
    void finish(DownloadOutcome outcome, const std::string& message);
    std::filesystem::path staging() const;

    HttpClient& http_;
    std::vector<ModelFile> files_;
    std::filesystem::path modelFolder_;
    Progress progress_;
    Finished finished_;
    std::unique_ptr<HttpDownload> current_;
    unsigned run_ = 0;  // reports of an ended run are dropped
    QObject context_;
};

}  // namespace orvoca
