// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A test with one active client window on the private server.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "tests/support/typing_fixture.h"
#include "tests/support/x11/client_window.h"
#include "tests/support/x11/x_observer.h"

namespace orvoca::test {

class ClientFixture : public TypingFixture<ClientWindow> {
protected:
    void SetUp() override {
        client = std::make_unique<ClientWindow>(title());
        ASSERT_TRUE(observer.activate(client->window()));
        // Xlib loads its keyboard map at a client's first key event and may miss a map change
        // made while it loads; one key first, as any client has seen before it is typed into.
        ASSERT_EQ(typed(""), "");
    }
    virtual std::string title() const { return "测试窗口 client"; }

    XObserver observer;
};

}  // namespace orvoca::test
