// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A test with one active Wayland test client on the harness's compositor, typed into through
// the automation library.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "automation/control.h"
#include "tests/support/wayland/wayland_client.h"

namespace orvoca::test {

class WaylandFixture : public ::testing::Test {
protected:
    void SetUp() override {
        client = std::make_unique<WaylandClient>(title(), "orvoca.test-client");
        ASSERT_TRUE(client->waitUntilActive());
    }
    virtual std::string title() const { return "测试窗口 wayland"; }

    // Sends each of calls and then a marker (a key without Shift), and gives the text typed
    // before the marker: everything the calls typed has arrived once the marker has.
    std::string typed(const std::vector<std::string>& calls) {
        client->clear();
        for (const std::string& keys : calls) AUTOIT_Send(keys.c_str());
        AUTOIT_Send("`");
        client->waitFor([&] {
            const auto& events = client->keyEvents();
            return std::find(events.begin(), events.end(), "release grave -") != events.end();
        });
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
            if (event == "press grave -") break;
            events.push_back(event.substr(0, event.rfind(' ')));
        }
        return events;
    }
    std::vector<std::string> keyEvents(const std::string& keys) {
        return keyEvents(std::vector{keys});
    }

    std::unique_ptr<WaylandClient> client;
};

}  // namespace orvoca::test
