// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <filesystem>

#include "platform/linux/qt/local_socket_server.h"
#include "platform/reader_channel.h"

namespace orvoca {

// The receiving end of a local socket channel in the user's private runtime folder. It waits in
// the event loop, never in a loop of its own; a connection of another user is refused, one that
// sends too much or stays silent too long is dropped, and a message is whole when its sender
// hangs up. A channel that another program answers on is left to it.
class LocalChannelListener final : public QObject, public ReaderChannelListener {
    Q_OBJECT
public:
    explicit LocalChannelListener(std::filesystem::path socketPath);
    bool listen(Receiver receive) override;

private:
    void read(QLocalSocket* connection);

    std::filesystem::path socketPath_;
    LocalSocketServer server_;
    Receiver receive_;
};

}  // namespace orvoca
