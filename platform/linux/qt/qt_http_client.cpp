// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/linux/qt/qt_http_client.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <QUrl>
#include <memory>

namespace orvoca {

// Fetches one http or https address and blocks the caller until the reply ends. The reply's
// signals gather the body while a local event loop runs, and the end of the reply, natural or
// forced by an abort, quits that loop. Another scheme, a network or HTTP error such as 404, a
// missed deadline and a body over maxBytes all give nullopt, without the part read so far.
std::optional<std::string> QtHttpClient::get(const std::string& url, std::size_t maxBytes) {
    const QUrl address(QString::fromStdString(url), QUrl::StrictMode);
    const QString scheme = address.scheme();
    if (!address.isValid() || address.host().isEmpty() ||
        (scheme != QLatin1String("http") && scheme != QLatin1String("https"))) {
        return std::nullopt;
    }
    QNetworkAccessManager manager;
    QNetworkRequest request(address);
    // A redirect may not go from https down to http.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::NoLessSafeRedirectPolicy);
    request.setMaximumRedirectsAllowed(3);
    // Declared after the manager, so the reply is destroyed before it.
    std::unique_ptr<QNetworkReply> reply(manager.get(request));

    QByteArray body;
    bool tooLong = false;
    QEventLoop loop;
    QObject::connect(reply.get(), &QNetworkReply::readyRead, &loop, [&] {
        body += reply->readAll();
        // Checked at each arrival, so an overlong body is cut off early instead of being gathered
        // whole.
        if (static_cast<std::size_t>(body.size()) > maxBytes) {
            tooLong = true;
            reply->abort();
        }
    });
    QObject::connect(reply.get(), &QNetworkReply::finished, &loop, &QEventLoop::quit);
    // One deadline for the whole request: a server that trickles bytes cannot hold it open.
    QTimer deadline;
    deadline.setSingleShot(true);
    QObject::connect(&deadline, &QTimer::timeout, reply.get(), &QNetworkReply::abort);
    deadline.start(timeout_);
    // A reply that had already finished would not emit finished again, and the loop would never
    // quit.
    if (!reply->isFinished()) loop.exec();

    if (!tooLong) body += reply->readAll();
    if (tooLong || reply->error() != QNetworkReply::NoError ||
        static_cast<std::size_t>(body.size()) > maxBytes) {
        return std::nullopt;
    }
    return body.toStdString();
}

}  // namespace orvoca
