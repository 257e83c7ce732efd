// SPDX-License-Identifier: GPL-3.0-or-later
// The listening socket shared by the local channels, with limits small enough to watch. The test
// program's Qt application is made in reader_channel_test.cpp.

#include <gtest/gtest.h>
#include <unistd.h>

#include <QTemporaryDir>

#include "platform/linux/qt/local_socket_server.h"
#include "tests/support/qt_test_application.h"
#include "tests/support/raw_local_connection.h"

namespace orvoca {
namespace {

using std::chrono::milliseconds;

TEST(LocalSocketServer, HangsUpOnAConnectionSilentForItsIdleTimeOnly) {
    QTemporaryDir folder;
    const std::filesystem::path socket = folder.path().toStdString() + "/channel";
    LocalSocketServer server({4, milliseconds(300)});
    ASSERT_TRUE(server.listen(socket));
    const int silent = test::rawConnection(socket);
    const int talking = test::rawConnection(socket);
    ASSERT_GE(silent, 0);
    ASSERT_GE(talking, 0);
    for (int i = 0; i < 12; ++i) {  // a byte every 100 ms, 1.2 s in all
        ASSERT_EQ(::write(talking, "x", 1), 1);
        processEventsUntil([] { return false; }, milliseconds(100));
    }
    EXPECT_TRUE(test::hungUp(silent));
    EXPECT_FALSE(test::hungUp(talking));
    ::close(silent);
    ::close(talking);
}

}  // namespace
}  // namespace orvoca
