// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <sys/types.h>

#include <QLocalSocket>
#include <QObject>
#include <QSocketNotifier>
#include <chrono>
#include <deque>
#include <filesystem>
#include <memory>

namespace orvoca {

// A listening local socket of this user that goes on listening whatever its peers do: only the
// same user's connections are taken; at most maxConnections are open at once (a new one hangs up
// on the oldest); one silent for idleTimeout is hung up on; when accepting fails (no file
// descriptors left) it tries again a little later. Its socket file goes when it ends, unless
// another socket has taken that place.
class LocalSocketServer final : public QObject {
    Q_OBJECT
public:
    struct Limits {
        std::size_t maxConnections;
        std::chrono::milliseconds idleTimeout;
    };

    explicit LocalSocketServer(Limits limits);
    ~LocalSocketServer() override;

    // False when another program answers there (it owns the channel) or no socket can be made
    // there. A socket file nobody answers on was left by a program that ended and is replaced.
    bool listen(const std::filesystem::path& path);
    bool isListening() const { return listener_ >= 0; }

    // Hangs up on a connection of this server: no more of its signals are worth acting on, and it
    // is deleted later. Those who read a connection ask whether it was dropped before they use
    // what it sent.
    static void drop(QLocalSocket* connection);
    static bool wasDropped(const QLocalSocket& connection);

signals:
    // A new connection, owned by the server and deleted after it has ended.
    void connected(QLocalSocket* connection);

private:
    void acceptPending();
    void take(int descriptor);
    void closeListener();

    Limits limits_;
    std::filesystem::path path_;
    int listener_ = -1;
    // The socket file this server made, to leave alone a file that replaced it.
    dev_t device_ = 0;
    ino_t inode_ = 0;
    std::unique_ptr<QSocketNotifier> notifier_;
    // The open connections, oldest first.
    std::deque<QLocalSocket*> open_;
};

}  // namespace orvoca
