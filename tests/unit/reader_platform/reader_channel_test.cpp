// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QLocalSocket>
#include <QTemporaryDir>
#include <algorithm>
#include <cstring>
#include <fstream>
#include <thread>

#include "platform/linux/qt/local_channel_listener.h"
#include "platform/linux/qt/local_channel_sender.h"
#include "tests/support/qt_test_application.h"
#include "tests/support/raw_local_connection.h"

namespace orvoca {
namespace {

using test::hungUp;
using test::rawConnection;

using std::chrono::milliseconds;

// Runs LocalChannelListener and LocalChannelSender against each other over a real Unix socket in a
// temporary folder. The listener lives on the test thread and delivers only while
// processEventsUntil turns that thread's event loop, so messages are sent from a second thread and
// silent peers are plain open connections. Each delivered message is appended to received_, which
// the tests compare whole and in order. The environment registered here belongs to GoogleTest from
// then on and must not be deleted by hand.
[[maybe_unused]] auto* const application =
    ::testing::AddGlobalTestEnvironment(new QtTestApplication<QCoreApplication>);

// Listeners are locals of the tests, so they end before these members do and their callback never
// outlives received_.
class ReaderChannelTest : public ::testing::Test {
protected:
    // Only names the path, creating nothing there. The name is not ASCII, so both ends must turn
    // it into the same bytes.
    std::filesystem::path socket() const {
        return std::filesystem::path(folder_.path().toStdString()) / "朗读文本";
    }
    // Sends from another thread, as another process would, while this one runs its event loop.
    bool sendWhileListening(const std::string& bytes) {
        // Written by the sending thread and read only after join, so it needs no lock.
        bool sent = false;
        std::thread sender([&] { sent = LocalChannelSender(socket()).send(bytes, 2000); });
        // Ends as soon as one more message has arrived. A send that delivers nothing, such as an
        // empty one, uses up the full 3 seconds.
        processEventsUntil([&] { return received_.size() > before_; }, milliseconds(3000));
        sender.join();
        // Makes the next call wait for a message of its own: after one delivery before_ is 1, and
        // the next wait ends at size 2.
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
    EXPECT_TRUE(sendWhileListening(""));  // sent, but no message: nothing arrives
    // 4096 bytes must still pass whole, while the 100000 below must not, so the size limit lies
    // somewhere between.
    EXPECT_TRUE(sendWhileListening(std::string(4096, 'x')));
    // The result is left unchecked: only the missing entry in received_ below counts.
    sendWhileListening(std::string(100000, 'y'));  // the listener hangs up on it
    // Shows that hanging up on one sender leaves the listener serving the next.
    EXPECT_TRUE(sendWhileListening("/c.txt"));
    EXPECT_EQ(received_, (std::vector<std::string>{"/home/用户/b 文件.txt", std::string(4096, 'x'),
                                                   "/c.txt"}));
}

TEST_F(ReaderChannelTest, ASilentSenderHoldsUpNobodyAndALeftOverSocketIsTakenOver) {
    // This makes an ordinary file, not a socket, so listen has to clear it away before it can
    // bind.
    std::ofstream(socket()) << "";  // left over where the socket goes
    LocalChannelListener listener(socket());
    ASSERT_TRUE(listen(listener));

    QLocalSocket silent;
    silent.connectToServer(QString::fromStdString(socket().string()));
    // The kernel completes the connection from the listen queue, so this succeeds although the
    // listener's event loop is not running yet.
    ASSERT_TRUE(silent.waitForConnected(2000));
    EXPECT_TRUE(sendWhileListening("/d.txt"));
    EXPECT_EQ(received_, std::vector<std::string>{"/d.txt"});
    // The silent one is hung up on after a while, and never delivered.
    EXPECT_TRUE(processEventsUntil(
        [&] {
            // Lets the client side notice the hang-up; the loop ends at that moment, and 8 seconds
            // is only the upper bound.
            silent.waitForDisconnected(10);
            return silent.state() == QLocalSocket::UnconnectedState;
        },
        milliseconds(8000)));
    EXPECT_EQ(received_.size(), 1u);
}

TEST_F(ReaderChannelTest, ASecondListenerLeavesTheLiveChannelToTheFirst) {
    // Held by pointer so that the test can end this listener before its last check.
    auto first = std::make_unique<LocalChannelListener>(socket());
    ASSERT_TRUE(listen(*first));
    {
        // Declared before the listener whose callback refers to it, so it is destroyed after it.
        std::vector<std::string> second;
        LocalChannelListener other(socket());
        EXPECT_FALSE(other.listen([&](const std::string& bytes) { second.push_back(bytes); }));
        EXPECT_TRUE(sendWhileListening("/e.txt"));
        EXPECT_TRUE(second.empty());
    }
    // A listener that failed to listen must not remove the socket file when it is destroyed, or
    // the first could no longer be reached.
    EXPECT_TRUE(std::filesystem::exists(socket())) << "the second one ended";
    EXPECT_TRUE(sendWhileListening("/f.txt"));
    EXPECT_EQ(received_, (std::vector<std::string>{"/e.txt", "/f.txt"}));
    first.reset();
    EXPECT_FALSE(std::filesystem::exists(socket())) << "its own socket goes with the listener";
}

// A program that listens there but has stopped accepting (hung) still owns the channel; looking
// whether it answers must not wait for it.
TEST_F(ReaderChannelTest, AListenerThatAcceptsNothingStillOwnsTheChannel) {
    const int hung = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    ASSERT_GE(hung, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // The structure is zeroed and one byte is held back, so the path stays terminated; it has to
    // fit into sun_path for the bind to land where the listener looks.
    std::strncpy(address.sun_path, socket().c_str(), sizeof address.sun_path - 1);
    ASSERT_EQ(::bind(hung, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    ASSERT_EQ(::listen(hung, 0), 0);
    std::vector<int> queued;  // until its queue is full
    for (int i = 0; i < 8; ++i) {
        // Non-blocking, so that connecting to a full queue fails at once instead of stopping the
        // test.
        const int peer = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        if (::connect(peer, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
            ::close(peer);
            break;
        }
        // Kept open, since the queue must still be full when the listener probes the socket.
        queued.push_back(peer);
    }
    LocalChannelListener listener(socket());
    EXPECT_FALSE(listen(listener));
    EXPECT_TRUE(std::filesystem::exists(socket()));
    for (int peer : queued) ::close(peer);
    ::close(hung);
}

TEST_F(ReaderChannelTest, ManySilentConnectionsNeitherPileUpNorShutOutASender) {
    LocalChannelListener listener(socket());
    ASSERT_TRUE(listen(listener));
    std::vector<int> silent;
    for (int i = 0; i < 40; ++i) {
        silent.push_back(rawConnection(socket()));
        ASSERT_GE(silent.back(), 0);
        // Gives the listener a turn to accept each connection, about 200 ms over all 40.
        processEventsUntil([] { return false; }, milliseconds(5));
    }
    EXPECT_TRUE(sendWhileListening("/g.txt"));
    EXPECT_EQ(received_, std::vector<std::string>{"/g.txt"});
    // Long before their time runs out, all but the newest few have been hung up on.
    const auto dropped = std::count_if(silent.begin(), silent.end(), hungUp);
    // At least 24 of the 40 must be closed, so no more than 16 silent connections are held at
    // once.
    EXPECT_GE(dropped, 40 - 16);
    for (int descriptor : silent) ::close(descriptor);
}

TEST_F(ReaderChannelTest, ListeningGoesOnAfterAcceptFailsForWantOfFileDescriptors) {
    LocalChannelListener listener(socket());
    ASSERT_TRUE(listen(listener));
    rlimit limit{};
    ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &limit), 0);
    const rlimit old = limit;
    // Only the soft limit is lowered, which keeps the filling loop short and lets the old value be
    // restored.
    limit.rlim_cur = std::min<rlim_t>(limit.rlim_cur, 1024);
    ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &limit), 0);
    std::vector<int> filler;
    for (int descriptor; (descriptor = ::dup(0)) >= 0;) filler.push_back(descriptor);
    ::close(filler.back());
    // Exactly one descriptor is free now. The client end takes it, and the kernel still queues the
    // connection, so the listener is told of a peer it has no descriptor to accept.
    filler.pop_back();
    const int waiting = rawConnection(socket());  // takes the last descriptor: none to accept it
    processEventsUntil([] { return false; }, milliseconds(300));
    // Descriptors and limit are given back before waiting is checked, so a failure there does not
    // starve the tests that follow.
    for (int descriptor : filler) ::close(descriptor);
    ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &old), 0);
    ASSERT_GE(waiting, 0);
    ::close(waiting);

    EXPECT_TRUE(std::filesystem::exists(socket()));
    EXPECT_TRUE(sendWhileListening("/h.txt"));
    EXPECT_EQ(received_, std::vector<std::string>{"/h.txt"});
}

}  // namespace
}  // namespace orvoca
