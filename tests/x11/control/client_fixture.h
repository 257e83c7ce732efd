// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A test with one active client window on the private server.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "control/control.h"
#include "tests/x11/control/harness/client_window.h"
#include "tests/x11/control/harness/x_observer.h"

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

    // Sends keys and then a marker (a key without Shift), and gives the text typed before the
    // marker: everything the keys typed has arrived once the marker has.
    std::string typed(const std::string& keys) {
        client->clear();
        AUTOIT_Send(keys.c_str());
        AUTOIT_Send("`");
        // The marker's release too, so that nothing of this call comes after the next clear().
        client->waitFor([&] {
            return !client->text().empty() && client->text().back() == '`' &&
                   !client->keyEvents().empty() && client->keyEvents().back() == "release grave";
        });
        std::string text = client->text();
        if (!text.empty() && text.back() == '`') text.pop_back();
        return text;
    }

    // The key events the keys caused, before the marker's.
    std::vector<std::string> keyEvents(const std::string& keys) {
        typed(keys);
        std::vector<std::string> events = client->keyEvents();
        const auto marker = std::find(events.begin(), events.end(), "press grave");
        events.erase(marker, events.end());
        return events;
    }

    XObserver observer;
    std::unique_ptr<ClientWindow> client;
};

}  // namespace orvoca::test
