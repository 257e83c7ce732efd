// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A test with one active Wayland test client on the harness's compositor, typed into through
// the automation library.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "tests/support/typing_fixture.h"
#include "tests/support/wayland/wayland_client.h"

namespace orvoca::test {

class WaylandFixture : public TypingFixture<WaylandClient> {
protected:
    void SetUp() override {
        client = std::make_unique<WaylandClient>(title(), "orvoca.test-client");
        ASSERT_TRUE(client->waitUntilActive());
    }
    virtual std::string title() const { return "测试窗口 wayland"; }
};

}  // namespace orvoca::test
