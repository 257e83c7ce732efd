// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/linux/qt/local_channel_listener.h"

#include <QTimer>

namespace orvoca {
namespace {

// A sender writes its path and hangs up at once; one that takes longer is no sender of ours.
constexpr std::chrono::milliseconds kMessageTimeout{5000};
// Senders are starts of this program, one at a time; a few more cover a burst of them.
constexpr std::size_t kMaxConnections = 16;

}  // namespace

LocalChannelListener::LocalChannelListener(std::filesystem::path socketPath)
    : socketPath_(std::move(socketPath)), server_({kMaxConnections, kMessageTimeout}) {
    connect(&server_, &LocalSocketServer::connected, this, &LocalChannelListener::read);
}

bool LocalChannelListener::listen(Receiver receive) {
    receive_ = std::move(receive);
    return server_.listen(socketPath_);
}

void LocalChannelListener::read(QLocalSocket* connection) {
    auto* message = new QByteArray;
    connect(connection, &QObject::destroyed, [message] { delete message; });
    // The whole message within the time, however slowly it drips in.
    auto* timeout = new QTimer(connection);
    timeout->setSingleShot(true);
    connect(timeout, &QTimer::timeout, connection,
            [connection] { LocalSocketServer::drop(connection); });
    timeout->start(kMessageTimeout);
    connect(connection, &QLocalSocket::readyRead, connection, [connection, message] {
        message->append(connection->readAll());
        if (static_cast<std::size_t>(message->size()) > kReaderChannelMaximumBytes) {
            LocalSocketServer::drop(connection);  // no path is that long: not read further
        }
    });
    connect(connection, &QLocalSocket::disconnected, this, [this, connection, message] {
        if (LocalSocketServer::wasDropped(*connection)) return;
        message->append(connection->readAll());
        // A connection that sent nothing is no message: a start that looked whether we listen.
        if (!message->isEmpty() &&
            static_cast<std::size_t>(message->size()) <= kReaderChannelMaximumBytes && receive_) {
            receive_(message->toStdString());
        }
    });
}

}  // namespace orvoca
