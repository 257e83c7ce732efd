// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/linux/qt/local_socket_server.h"

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <QTimer>
#include <QVariant>
#include <algorithm>
#include <cerrno>
#include <cstring>

namespace orvoca {
namespace {

// How many connections the system keeps waiting for an accept.
constexpr int kBacklog = 16;
// After a failed accept (no file descriptors left), the next try.
constexpr int kAcceptRetryMs = 100;
constexpr const char* kDroppedProperty = "orvoca.dropped";

bool socketAddress(const std::filesystem::path& path, sockaddr_un& address) {
    const std::string& name = path.native();
    if (name.empty() || name.size() >= sizeof address.sun_path) return false;
    address = {};
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, name.c_str(), name.size() + 1);
    return true;
}

// Someone listens there. A full queue answers too: its owner is alive (and a blocking connect
// would wait for it).
bool answers(const sockaddr_un& address) {
    const int probe = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (probe < 0) return true;  // cannot tell: leave the file alone
    const int result =
        ::connect(probe, reinterpret_cast<const sockaddr*>(&address), sizeof address);
    const int error = errno;
    ::close(probe);
    return result == 0 || error == EAGAIN;
}

bool sameUser(int descriptor) {
    struct ucred peer {};
    socklen_t size = sizeof peer;
    return ::getsockopt(descriptor, SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 &&
           peer.uid == ::getuid();
}

}  // namespace

LocalSocketServer::LocalSocketServer(Limits limits) : limits_(limits) {}

LocalSocketServer::~LocalSocketServer() {
    for (QLocalSocket* connection : open_) connection->disconnect(this);
    closeListener();
}

bool LocalSocketServer::listen(const std::filesystem::path& path) {
    if (isListening()) return true;
    sockaddr_un address;
    if (!socketAddress(path, address) || answers(address)) return false;
    struct stat old {};
    if (::lstat(path.c_str(), &old) == 0) {
        if (S_ISDIR(old.st_mode) || ::unlink(path.c_str()) != 0) return false;
    }
    const int descriptor = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (descriptor < 0) return false;
    struct stat made {};
    if (::bind(descriptor, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
        ::chmod(path.c_str(), 0600) != 0 || ::listen(descriptor, kBacklog) != 0 ||
        ::lstat(path.c_str(), &made) != 0) {
        ::close(descriptor);
        return false;
    }
    listener_ = descriptor;
    path_ = path;
    device_ = made.st_dev;
    inode_ = made.st_ino;
    notifier_ = std::make_unique<QSocketNotifier>(descriptor, QSocketNotifier::Read);
    connect(notifier_.get(), &QSocketNotifier::activated, this, &LocalSocketServer::acceptPending);
    return true;
}

void LocalSocketServer::closeListener() {
    if (!isListening()) return;
    notifier_.reset();
    ::close(listener_);
    listener_ = -1;
    // Another listener that took the place after ours was left must keep its socket.
    struct stat now {};
    if (::lstat(path_.c_str(), &now) == 0 && now.st_dev == device_ && now.st_ino == inode_) {
        ::unlink(path_.c_str());
    }
}

void LocalSocketServer::acceptPending() {
    // One connection a turn of the event loop: each one's lines are read, and its phrases handled,
    // before the next is taken, in the order they came.
    for (;;) {
        const int descriptor = ::accept4(listener_, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (descriptor >= 0) {
            take(descriptor);
            return;
        }
        if (errno == EINTR || errno == ECONNABORTED) continue;
        if (errno == EAGAIN || errno == EWOULDBLOCK) return;
        // Out of descriptors or memory: the connection waits in the queue; listening goes on.
        notifier_->setEnabled(false);
        QTimer::singleShot(kAcceptRetryMs, this, [this] {
            if (notifier_) notifier_->setEnabled(true);
        });
        return;
    }
}

void LocalSocketServer::take(int descriptor) {
    if (!sameUser(descriptor)) {
        ::close(descriptor);
        return;
    }
    auto* connection = new QLocalSocket(this);
    if (!connection->setSocketDescriptor(descriptor)) {
        ::close(descriptor);
        delete connection;
        return;
    }
    if (open_.size() >= limits_.maxConnections) {
        QLocalSocket* oldest = open_.front();
        open_.pop_front();
        drop(oldest);
    }
    open_.push_back(connection);
    connect(connection, &QObject::destroyed, this, [this, connection] {
        open_.erase(std::remove(open_.begin(), open_.end(), connection), open_.end());
    });
    connect(connection, &QLocalSocket::disconnected, connection, &QObject::deleteLater);
    auto* idle = new QTimer(connection);
    idle->setSingleShot(true);
    connect(idle, &QTimer::timeout, connection, [connection] { drop(connection); });
    connect(connection, &QLocalSocket::readyRead, idle, qOverload<>(&QTimer::start));
    idle->start(limits_.idleTimeout);
    emit connected(connection);
}

void LocalSocketServer::drop(QLocalSocket* connection) {
    connection->setProperty(kDroppedProperty, true);
    connection->abort();
    connection->deleteLater();
}

bool LocalSocketServer::wasDropped(const QLocalSocket& connection) {
    return connection.property(kDroppedProperty).toBool();
}

}  // namespace orvoca
