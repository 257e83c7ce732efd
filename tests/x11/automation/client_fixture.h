// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A test with one active client window on the private server.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "automation/control.h"
#include "tests/support/x11/client_window.h"
#include "tests/support/x11/x_observer.h"

namespace orvoca::test {

class ClientFixture : public ::testing::Test {
protected:
    void SetUp() override {
        client = std::make_unique<ClientWindow>(title());
        ASSERT_TRUE(observer.activate(client->window()));
        // Xlib loads its keyboard map at a client's first key event and may miss a map change
        // made while it loads; one key first, as any client has seen before it is typed into.
        ASSERT_EQ(typed(""), "");
    }
    virtual std::string title() const { return "测试窗口 client"; }

    // Sends each of calls and then a marker (a key without Shift), and gives the text typed
    // before the marker: everything the calls typed has arrived once the marker has.
    std::string typed(const std::vector<std::string>& calls) {
        client->clear();
        for (const std::string& keys : calls) AUTOIT_Send(keys.c_str());
        AUTOIT_Send("`");
        // The marker's release too, so that nothing of this call comes after the next clear().
        client->waitFor([&] {
            const auto& events = client->keyEvents();
            return !client->text().empty() && client->text().back() == '`' &&
                   std::find(events.begin(), events.end(), "release grave") != events.end();
        });
        std::string text = client->text();
        if (!text.empty() && text.back() == '`') text.pop_back();
        return text;
    }
    std::string typed(const std::string& keys) { return typed(std::vector{keys}); }

    // The key events the calls caused, before the marker's.
    std::vector<std::string> keyEvents(const std::vector<std::string>& calls) {
        typed(calls);
        std::vector<std::string> events = client->keyEvents();
        const auto marker = std::find(events.begin(), events.end(), "press grave");
        events.erase(marker, events.end());
        return events;
    }
    std::vector<std::string> keyEvents(const std::string& keys) {
        return keyEvents(std::vector{keys});
    }

    XObserver observer;
    std::unique_ptr<ClientWindow> client;
};

}  // namespace orvoca::test
