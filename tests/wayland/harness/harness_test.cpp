// SPDX-License-Identifier: GPL-3.0-or-later
// The test client on the harness's compositor: it is shown, active, and logs what another
// program types into it. The tests of the automation library build on both.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "tests/support/wayland/wayland_client.h"

namespace orvoca::test {
namespace {

TEST(WaylandHarness, TheClientLogsKeysModifiersAndTextTypedIntoIt) {
    if (std::system("command -v wtype >/dev/null") != 0) GTEST_SKIP() << "wtype is not installed";
    WaylandClient client("harness 窗口", "orvoca.harness");
    ASSERT_TRUE(client.waitUntilActive());
    // wtype's keyboard is new: keys sent at once after creating it would be lost.
    ASSERT_EQ(std::system("wtype -s 300 -M ctrl x -m ctrl '中a'"), 0);
    ASSERT_TRUE(client.waitFor([&] { return client.text() == "中a"; })) << client.text();
    const auto& events = client.keyEvents();
    EXPECT_NE(std::find(events.begin(), events.end(), "press x C"), events.end())
        << ::testing::PrintToString(events);
}

}  // namespace
}  // namespace orvoca::test
