// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One active Wayland test client on the harness's compositor (kwin, mutter or gnome, as
// ORVOCA_TEST_COMPOSITOR says), reached through the automation library.

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "automation/control.h"
#include "tests/support/captured_stream.h"
#include "tests/support/typing_fixture.h"
#include "tests/support/wayland/wayland_client.h"

namespace orvoca::test {

inline std::string compositor() {
    const char* name = std::getenv("ORVOCA_TEST_COMPOSITOR");
    return name != nullptr ? name : "";
}

inline std::string activeTitle() {
    char buffer[256];
    AUTOIT_WinGetActiveTitle(buffer);
    return buffer;
}

inline std::string activeClass() {
    char buffer[256];
    AUTOIT_WinGetActiveClass(buffer);
    return buffer;
}

class DesktopFixture : public TypingFixture<WaylandClient> {
protected:
    static constexpr const char* kAppId = "orvoca.test-client";

    void SetUp() override {
        client = std::make_unique<WaylandClient>(title(), kAppId);
        // GNOME Shell starts in the overview, which holds the keyboard until Escape.
        static bool leftOverview = false;
        if (compositor() == "gnome" && !leftOverview) {
            AUTOIT_Send("{ESC}");
            leftOverview = true;
        }
        ASSERT_TRUE(client->waitUntilActive());
    }
    virtual std::string title() const { return "测试窗口 desktops"; }
    bool knowsWindows() const { return compositor() != "mutter"; }
};

}  // namespace orvoca::test
