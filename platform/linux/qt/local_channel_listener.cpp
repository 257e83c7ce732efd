// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/linux/qt/local_channel_listener.h"

#include <sys/socket.h>
#include <unistd.h>

#include <QLocalSocket>
#include <QTimer>

namespace orvoca {
namespace {

// A sender writes its path and hangs up at once; one that takes longer is no sender of ours.
constexpr int kMessageTimeoutMs = 5000;

bool sameUser(const QLocalSocket& socket) {
    struct ucred peer {};
    socklen_t size = sizeof peer;
    return ::getsockopt(static_cast<int>(socket.socketDescriptor()), SOL_SOCKET, SO_PEERCRED, &peer,
                        &size) == 0 &&
           peer.uid == ::getuid();
}

}  // namespace

LocalChannelListener::LocalChannelListener(std::filesystem::path socketPath)
    : socketPath_(std::move(socketPath)) {
    server_.setSocketOptions(QLocalServer::UserAccessOption);
    connect(&server_, &QLocalServer::newConnection, this, &LocalChannelListener::accept);
}

bool LocalChannelListener::listen(Receiver receive) {
    if (socketPath_.empty()) return false;
    receive_ = std::move(receive);
    const QString path = QString::fromStdString(socketPath_.string());
    if (server_.listen(path)) return true;
    // No one answered there (that is why we listen): the socket is left over from a process
    // that ended without removing it.
    QLocalServer::removeServer(path);
    return server_.listen(path);
}

void LocalChannelListener::accept() {
    while (QLocalSocket* socket = server_.nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        if (!sameUser(*socket)) {
            socket->abort();
            continue;
        }
        auto* message = new QByteArray;
        connect(socket, &QObject::destroyed, [message] { delete message; });
        auto* timeout = new QTimer(socket);
        timeout->setSingleShot(true);
        connect(timeout, &QTimer::timeout, socket, &QLocalSocket::abort);  // the timer stops
        timeout->start(kMessageTimeoutMs);
        // A stopped timer marks the message as dropped.
        connect(socket, &QLocalSocket::readyRead, socket, [socket, message, timeout] {
            message->append(socket->readAll());
            if (static_cast<std::size_t>(message->size()) > kReaderChannelMaximumBytes) {
                timeout->stop();
                socket->abort();  // no path is that long: dropped, not read further
            }
        });
        connect(socket, &QLocalSocket::disconnected, this, [this, socket, message, timeout] {
            message->append(socket->readAll());
            if (timeout->isActive() &&
                static_cast<std::size_t>(message->size()) <= kReaderChannelMaximumBytes &&
                receive_) {
                receive_(message->toStdString());
            }
        });
    }
}

}  // namespace orvoca
