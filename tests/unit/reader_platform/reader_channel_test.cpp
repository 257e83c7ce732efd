// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QLocalSocket>
#include <QTemporaryDir>
#include <fstream>
#include <thread>

#include "platform/linux/qt/local_channel_listener.h"
#include "platform/linux/qt/local_channel_sender.h"
#include "tests/support/qt_test_application.h"

namespace orvoca {
namespace {

using std::chrono::milliseconds;

// Runs a LocalChannelListener and a LocalChannelSender against each other over a socket in a
// temporary folder. The sender works on a thread of its own while the test thread processes Qt
// events, through which the listener's callback fills received_. The tests cover whole, empty and
// oversized messages, a path that is already occupied and a client that connects but says nothing.
// The environment registered here belongs to googletest, which deletes it.
[[maybe_unused]] auto* const application =
    ::testing::AddGlobalTestEnvironment(new QtTestApplication<QCoreApplication>);

class ReaderChannelTest : public ::testing::Test {
protected:
    std::filesystem::path socket() const {
        return std::filesystem::path(folder_.path().toStdString()) / "朗读文本";
    }
    // Sends from another thread, as another process would, while this one runs its event loop.
    bool sendWhileListening(const std::string& bytes) {
        bool sent = false;
        std::thread sender([&] { sent = LocalChannelSender(socket()).send(bytes, 2000); });
        // The wait ends once received_ grows past its size after the previous send, or after 3
        // seconds when a message is dropped.
        processEventsUntil([&] { return received_.size() > before_; }, milliseconds(3000));
        // The thread writes sent through a reference, so it has to be joined before sent is read
        // or goes out of scope.
        sender.join();
        before_ = received_.size();
        return sent;
    }
    bool listen(LocalChannelListener& listener) {
        return listener.listen([this](const std::string& bytes) { received_.push_back(bytes); });
    }

    QTemporaryDir folder_;
    std::vector<std::string> received_;
    std::size_t before_ = 0;
};

TEST_F(ReaderChannelTest, WholeMessagesArriveAndWhatCannotBeAPathIsDropped) {
    EXPECT_FALSE(LocalChannelSender(socket()).send("/a.txt", 300)) << "nobody listens yet";
    LocalChannelListener listener(socket());
    ASSERT_TRUE(listen(listener));

    EXPECT_TRUE(sendWhileListening("/home/用户/b 文件.txt"));
    EXPECT_TRUE(sendWhileListening(""));
    EXPECT_TRUE(sendWhileListening(std::string(4096, 'x')));
    // The sender's result is left unchecked here; what counts is that nothing is delivered and
    // that the next message still gets through.
    sendWhileListening(std::string(100000, 'y'));  // the listener hangs up on it
    EXPECT_TRUE(sendWhileListening("/c.txt"));
    EXPECT_EQ(received_, (std::vector<std::string>{"/home/用户/b 文件.txt", "",
                                                   std::string(4096, 'x'), "/c.txt"}));
}

TEST_F(ReaderChannelTest, ASilentSenderHoldsUpNobodyAndALeftOverSocketIsTakenOver) {
    // An ordinary file takes the socket's path, and listen() must succeed all the same.
    std::ofstream(socket()) << "";  // left over where the socket goes
    LocalChannelListener listener(socket());
    ASSERT_TRUE(listen(listener));

    QLocalSocket silent;
    silent.connectToServer(QString::fromStdString(socket().string()));
    ASSERT_TRUE(silent.waitForConnected(2000));
    EXPECT_TRUE(sendWhileListening("/d.txt"));
    EXPECT_EQ(received_, std::vector<std::string>{"/d.txt"});
    // The silent one is hung up on after a while, and never delivered.
    EXPECT_TRUE(processEventsUntil(
        [&] {
            // Gives the client socket up to 10 ms per round to notice that the other side has
            // closed.
            silent.waitForDisconnected(10);
            return silent.state() == QLocalSocket::UnconnectedState;
        },
        milliseconds(8000)));
    // An empty message that was really sent is delivered, as the test above shows, but a
    // connection that never sent one must not count as empty.
    EXPECT_EQ(received_.size(), 1u);
}

}  // namespace
}  // namespace orvoca
