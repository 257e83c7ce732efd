// SPDX-License-Identifier: GPL-3.0-or-later
#include "windows/mandarin_model_download.h"

#include <QCryptographicHash>
#include <QFile>
#include <QMetaObject>
#include <algorithm>
#include <cctype>
#include <sstream>
#include <system_error>

namespace orvoca {
namespace fs = std::filesystem;

namespace {

// Fetches the model files one at a time into a staging folder, checks each against its SHA-256 and
// then swaps the folder in. parseModelFiles() makes the list; start() clears the staging folder
// and calls fetch(0). The end of each download arrives in fileDone(), which calls fetch() with the
// next index, and an index past the last file means installing. Success, failure and cancelling
// all leave through finish(), and run_ marks which run a queued report belongs to.
bool staysInside(const std::string& path) {
    if (path.empty()) return false;
    const fs::path relative(path);
    if (relative.is_absolute()) return false;
    // Looks at whole path parts: "a/../b" and "./a" are refused, while "a/b" and "a..b" pass.
    for (const auto& part : relative) {
        if (part == ".." || part == ".") return false;
    }
    return true;
}

bool isChecksum(const std::string& text) {
    return text.size() == 64 && std::all_of(text.begin(), text.end(),
                                            [](unsigned char c) { return std::isxdigit(c) != 0; });
}

bool isWebAddress(const std::string& text) {
    return text.starts_with("http://") || text.starts_with("https://");
}

std::string lowered(std::string text) {
    // The cast matters because std::tolower() is undefined for negative values, which a plain char
    // can hold.
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// Feeds the file to the hash as a stream, so a large model is not loaded whole. A file that cannot
// be read gives an empty string, which equals no 64-digit checksum and so counts as damaged.
std::string sha256Of(const fs::path& file) {
    QFile in(QString::fromStdString(file.string()));
    if (!in.open(QIODevice::ReadOnly)) return {};
    QCryptographicHash hash(QCryptographicHash::Sha256);
    if (!hash.addData(&in)) return {};
    return hash.result().toHex().toStdString();
}

}  // namespace

// Entries are split at ";" and fields at white space, so neither can occur in a path or an
// address. One malformed entry rejects the whole list, since a model with a file left out would be
// incomplete.
std::optional<std::vector<ModelFile>> parseModelFiles(const std::string& text) {
    std::vector<ModelFile> files;
    std::istringstream entries(text);
    for (std::string entry; std::getline(entries, entry, ';');) {
        std::istringstream fields(entry);
        ModelFile file;
        std::string extra;
        if (!(fields >> file.path)) continue;  // an empty entry, as after a last ";"
        if (!(fields >> file.sha256 >> file.url) || (fields >> extra)) return std::nullopt;
        if (!staysInside(file.path) || !isChecksum(file.sha256) || !isWebAddress(file.url))
            return std::nullopt;
        // sha256Of() returns lower-case digits and fileDone() compares the strings exactly.
        file.sha256 = lowered(file.sha256);
        files.push_back(file);
    }
    // An empty list must not get through: fetch(0) would take it as finished and install an empty
    // folder.
    if (files.empty()) return std::nullopt;
    return files;
}

MandarinModelDownload::MandarinModelDownload(HttpClient& http, std::vector<ModelFile> files,
                                             fs::path modelFolder)
    : http_(http), files_(std::move(files)), modelFolder_(std::move(modelFolder)) {}

// The download is let go before the folder it writes to is removed. Finished is not called, and
// reports still queued for context_ are dropped with it.
MandarinModelDownload::~MandarinModelDownload() {
    current_.reset();
    std::error_code error;
    if (!staging().empty()) fs::remove_all(staging(), error);
}

// A sibling of the model folder, "zh.download" beside "zh", so that installing is a rename within
// one parent folder and not a copy.
fs::path MandarinModelDownload::staging() const {
    if (modelFolder_.empty()) return {};
    return modelFolder_.parent_path() / (modelFolder_.filename().string() + ".download");
}

void MandarinModelDownload::start(Progress progress, Finished finished) {
    progress_ = std::move(progress);
    finished_ = std::move(finished);
    ++run_;
    std::error_code error;
    fs::remove_all(staging(), error);
    // create_directories() also returns false for a folder that exists already, so remains of an
    // earlier run that could not be removed end this one and are not mixed with new files.
    if (modelFolder_.empty() || !fs::create_directories(staging(), error) || error) {
        finish(DownloadOutcome::Failed, "不能在用户数据文件夹中建立模型文件夹。");
        return;
    }
    fetch(0);
}

void MandarinModelDownload::fetch(size_t index) {
    if (index == files_.size()) {
        // Every file is whole: the new folder replaces the old one in two renames.
        std::error_code error;
        const fs::path old =
            modelFolder_.parent_path() / (modelFolder_.filename().string() + ".old");
        fs::remove_all(old, error);
        if (fs::exists(modelFolder_)) fs::rename(modelFolder_, old, error);
        if (!error) fs::rename(staging(), modelFolder_, error);
        if (error) {
            std::error_code ignored;
            // If the old folder was moved aside but the new one could not take its place, the old
            // one goes back.
            if (!fs::exists(modelFolder_) && fs::exists(old))
                fs::rename(old, modelFolder_, ignored);
            finish(DownloadOutcome::Failed, "下载的模型不能放入用户数据文件夹。");
            return;
        }
        fs::remove_all(old, error);
        finish(DownloadOutcome::Installed, {});
        return;
    }
    const fs::path target = staging() / files_[index].path;
    std::error_code error;
    // A listed path may name subfolders, which have to exist before the download opens its target.
    fs::create_directories(target.parent_path(), error);
    const size_t count = files_.size();
    current_ =
        http_.download(files_[index].url, target,
                       {[this, index, count](std::int64_t received, std::int64_t total) {
                            // Files count equally whatever their size: half of the second of four
                            // files gives 100 * (1 + 0.5) / 4 = 37.5, reported as 37. With an
                            // unknown total the value stays at the file's start.
                            const double part = total > 0 ? double(received) / double(total) : 0.0;
                            if (progress_)
                                progress_(int(100.0 * (double(index) + part) / double(count)));
                        },
                        [this, index](bool whole) { fileDone(index, whole); }});
    if (!current_) finish(DownloadOutcome::Failed, "下载地址无效：" + files_[index].url);
}

void MandarinModelDownload::fileDone(size_t index, bool whole) {
    // Called from the download's own report: it is let go from the event loop.
    QMetaObject::invokeMethod(
        &context_,
        [this, index, whole, run = run_] {
            if (run != run_) return;  // cancelled or finished meanwhile
            current_.reset();
            const ModelFile& file = files_[index];
            if (!whole) {
                finish(DownloadOutcome::Failed,
                       "下载“" + file.path + "”失败，请检查网络连接后重试。");
                return;
            }
            if (sha256Of(staging() / file.path) != file.sha256) {
                finish(DownloadOutcome::Failed,
                       "下载的“" + file.path + "”已损坏（校验和不符），没有安装。");
                return;
            }
            fetch(index + 1);
        },
        Qt::QueuedConnection);
}

// A file that has arrived but is not yet checked still has current_ set, so it can be cancelled
// too; finish() then raises run_ and the queued check drops out.
void MandarinModelDownload::cancel() {
    if (!current_) return;
    current_.reset();
    finish(DownloadOutcome::Cancelled, {});
}

// The callback comes last, when running() is already false and the staging folder has been
// cleared. After an installation that folder has been renamed away and there is nothing left to
// remove.
void MandarinModelDownload::finish(DownloadOutcome outcome, const std::string& message) {
    ++run_;
    current_.reset();
    std::error_code error;
    if (!staging().empty()) fs::remove_all(staging(), error);
    if (finished_) finished_(outcome, message);
}

}  // namespace orvoca
