// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/linux/qt/qt_http_client.h"

#include <QEventLoop>
#include <QFile>
#include <QMetaObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <QUrl>
#include <memory>

namespace orvoca {
namespace {

// An http or https address with a host; nothing else is fetched.
std::optional<QUrl> webAddress(const std::string& url) {
    const QUrl address(QString::fromStdString(url), QUrl::StrictMode);
    const QString scheme = address.scheme();
    if (!address.isValid() || address.host().isEmpty() ||
        (scheme != QLatin1String("http") && scheme != QLatin1String("https"))) {
        return std::nullopt;
    }
    return address;
}

QNetworkRequest requestFor(const QUrl& address) {
    QNetworkRequest request(address);
    // A redirect may not go from https down to http.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::NoLessSafeRedirectPolicy);
    // A fourth redirect ends the reply with an error, which both callers treat as failure.
    request.setMaximumRedirectsAllowed(3);
    return request;
}

class QtHttpDownload final : public HttpDownload {
public:
    QtHttpDownload(const std::filesystem::path& file, HttpDownloadHandlers handlers)
        : file_(QString::fromStdString(file.string())), handlers_(std::move(handlers)) {}
    ~QtHttpDownload() override {
        // Disconnect first: abort() emits finished at once, and its handler would write to the
        // file and queue a report in a half-destroyed object. The reply is null when the file
        // could not be opened.
        if (reply_) {
            QObject::disconnect(reply_.get(), nullptr, nullptr, nullptr);
            reply_->abort();
        }
    }

    bool start(const QUrl& address) {
        // Opening empties an existing file before anything is requested, so its old content is
        // gone even if the download fails later.
        if (!file_.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
        reply_.reset(manager_.get(requestFor(address)));
        QObject::connect(reply_.get(), &QNetworkReply::readyRead, reply_.get(), [this] {
            // One failed write spoils the result for good; the transfer still runs to its end and
            // is then reported as not whole.
            if (file_.write(reply_->readAll()) < 0) failed_ = true;
        });
        QObject::connect(reply_.get(), &QNetworkReply::downloadProgress, reply_.get(),
                         [this](qint64 received, qint64 total) {
                             // Qt passes -1 as total while the size is unknown.
                             if (handlers_.progress) handlers_.progress(received, total);
                         });
        QObject::connect(reply_.get(), &QNetworkReply::finished, reply_.get(), [this] {
            // Takes the bytes still buffered in the reply before the file is closed.
            if (file_.write(reply_->readAll()) < 0) failed_ = true;
            const int status = reply_->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
            // Only status 200 counts: 206 would be part of a file, and a reply without a status
            // reads as 0. The flush comes last and before close, so that a full disk shows up in
            // the result.
            const bool whole = !failed_ && reply_->error() == QNetworkReply::NoError &&
                               status == 200 && file_.flush();
            file_.close();
            // Reported from the event loop, so that the handler may destroy this download.
            QMetaObject::invokeMethod(
                &context_,
                [this, whole] {
                    if (handlers_.finished) handlers_.finished(whole);
                },
                Qt::QueuedConnection);
        });
        return true;
    }

private:
    QObject context_;  // queued reports die with the download
    QNetworkAccessManager manager_;
    QFile file_;
    HttpDownloadHandlers handlers_;
    // Declared after manager_ so that it is destroyed first; the manager is the reply's parent and
    // would otherwise delete it a second time.
    std::unique_ptr<QNetworkReply> reply_;
    bool failed_ = false;
};

}  // namespace

std::unique_ptr<HttpDownload> QtHttpClient::download(const std::string& url,
                                                     const std::filesystem::path& file,
                                                     HttpDownloadHandlers handlers) {
    const auto address = webAddress(url);
    if (!address) return nullptr;
    auto download = std::make_unique<QtHttpDownload>(file, std::move(handlers));
    // On failure the handlers are never called; the null result is the only sign.
    if (!download->start(*address)) return nullptr;
    return download;
}

std::optional<std::string> QtHttpClient::get(const std::string& url, std::size_t maxBytes) {
    const auto address = webAddress(url);
    if (!address) return std::nullopt;
    QNetworkAccessManager manager;
    std::unique_ptr<QNetworkReply> reply(manager.get(requestFor(*address)));

    QByteArray body;
    bool tooLong = false;
    QEventLoop loop;
    QObject::connect(reply.get(), &QNetworkReply::readyRead, &loop, [&] {
        body += reply->readAll();
        // Checked after each piece is added, so memory may pass the limit by one piece. With
        // maxBytes 10, a body of 10 bytes is kept and one of 11 aborts the request.
        if (static_cast<std::size_t>(body.size()) > maxBytes) {
            tooLong = true;
            reply->abort();
        }
    });
    QObject::connect(reply.get(), &QNetworkReply::finished, &loop, &QEventLoop::quit);
    // One deadline for the whole request: a server that trickles bytes cannot hold it open.
    QTimer deadline;
    deadline.setSingleShot(true);
    // Aborting makes the reply finish with an error, which ends the loop and leads to an empty
    // result.
    QObject::connect(&deadline, &QTimer::timeout, reply.get(), &QNetworkReply::abort);
    deadline.start(timeout_);
    // A reply that has already finished will not emit the signal again, so entering the loop then
    // would wait forever.
    if (!reply->isFinished()) loop.exec();

    // Bytes that arrived since the last readyRead are added here, which is why the size is checked
    // once more below.
    if (!tooLong) body += reply->readAll();
    if (tooLong || reply->error() != QNetworkReply::NoError ||
        static_cast<std::size_t>(body.size()) > maxBytes) {
        return std::nullopt;
    }
    return body.toStdString();
}

}  // namespace orvoca
