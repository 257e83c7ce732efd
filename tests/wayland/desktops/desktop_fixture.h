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

class DesktopFixture : public ::testing::Test {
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

    // Sends each of calls and then a marker key, and gives the text typed before the marker:
    // everything the calls typed has arrived once the marker has.
    std::string typed(const std::vector<std::string>& calls) {
        client->clear();
        for (const std::string& keys : calls) AUTOIT_Send(keys.c_str());
        AUTOIT_Send("`");
        client->waitFor([&] { return released("grave"); });
        std::string text = client->text();
        if (!text.empty() && text.back() == '`') text.pop_back();
        return text;
    }
    std::string typed(const std::string& keys) { return typed(std::vector{keys}); }

    // The key events the calls caused, before the marker's, without their modifier column.
    std::vector<std::string> keyEvents(const std::vector<std::string>& calls) {
        typed(calls);
        std::vector<std::string> events;
        for (const std::string& event : client->keyEvents()) {
            if (event.rfind("press grave", 0) == 0) break;
            events.push_back(event.substr(0, event.rfind(' ')));
        }
        return events;
    }

    bool released(const std::string& keysym) const {
        const auto& events = client->keyEvents();
        return std::any_of(events.begin(), events.end(), [&](const std::string& e) {
            return e.rfind("release " + keysym + " ", 0) == 0;
        });
    }

    std::unique_ptr<WaylandClient> client;
};

}  // namespace orvoca::test
