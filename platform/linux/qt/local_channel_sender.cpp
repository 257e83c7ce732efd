// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/linux/qt/local_channel_sender.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QLocalSocket>
#include <QString>
#include <algorithm>

namespace orvoca {

// Sends one message per connection within a single time budget: if connecting takes 300 of 1000
// ms, writing gets the remaining 700.
bool LocalChannelSender::send(std::string_view bytes, int timeoutMs) {
    if (socketPath_.empty()) return false;
    QElapsedTimer clock;
    clock.start();
    QLocalSocket socket;
    socket.connectToServer(QString::fromStdString(socketPath_.string()));
    if (!socket.waitForConnected(timeoutMs)) return false;
    socket.write(QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size())));
    int left = std::max(0, timeoutMs - static_cast<int>(clock.elapsed()));
    // waitForBytesWritten() also returns false when nothing is left to write, so only bytes still
    // pending count as a failure.
    if (!socket.waitForBytesWritten(left) && socket.bytesToWrite() > 0) return false;
    socket.disconnectFromServer();
    return true;
}

}  // namespace orvoca
