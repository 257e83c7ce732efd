// SPDX-License-Identifier: GPL-3.0-or-later
#include <signal.h>

#include "tests/support/holder_process.h"
#include "tests/x11/automation/client_fixture.h"

namespace orvoca::test {
namespace {

// Device ids are read once in SetUp and both checks loop over them. They are not opposites: with
// one of two devices grabbed, both return false.
class BlockInput : public ClientFixture {
protected:
    void SetUp() override {
        ClientFixture::SetUp();
        devices = observer.physicalDevices();
        // With no devices both loops would return true without having checked anything.
        ASSERT_FALSE(devices.empty());
    }
    bool allGrabbed() const {
        for (int id : devices)
            if (!observer.isGrabbedElsewhere(id)) return false;
        return true;
    }
    bool noneGrabbed() const {
        for (int id : devices)
            if (observer.isGrabbedElsewhere(id)) return false;
        return true;
    }
    std::vector<int> devices;
};

TEST_F(BlockInput, HoldsThePhysicalDevicesWhileSynthesisedKeysStillArrive) {
    // Without this start state, a grab seen after the block could be an older one.
    ASSERT_TRUE(noneGrabbed());
    AUTOIT_BlockInput(1);
    EXPECT_TRUE(allGrabbed());
    EXPECT_EQ(typed("still typing 中"), "still typing 中");
    AUTOIT_LeftClick(20, 40);
    EXPECT_TRUE(client->waitFor([&] { return !client->buttons().empty(); }));
    AUTOIT_BlockInput(1);  // blocking twice is one block
    AUTOIT_BlockInput(0);
    // One unblock after two blocks must free every device; a library that counted blocks would
    // still hold them here.
    EXPECT_TRUE(noneGrabbed());
}

TEST_F(BlockInput, EndsWithTheProgramThatBlockedKilledOrCrashed) {
    // SIGKILL cannot be caught, so that round shows the grabs end without help from the holder's
    // own code.
    for (const bool kill : {true, false}) {
        HolderProcess holder(ORVOCA_BLOCK_INPUT_HOLDER, kill ? "wait" : "crash", "input");
        ASSERT_TRUE(holder.waitReady());
        EXPECT_TRUE(allGrabbed());
        EXPECT_EQ(holder.end(kill), kill ? SIGKILL : SIGABRT);
        // Polled, because the grabs may outlast the process for a moment.
        EXPECT_TRUE(waitUntil([&] { return noneGrabbed(); })) << (kill ? "killed" : "crashed");
    }
}

TEST_F(BlockInput, HeldKeysAreLetGoWhenTheProgramHoldingThemIsKilledOrCrashes) {
    for (const bool kill : {true, false}) {
        HolderProcess holder(ORVOCA_BLOCK_INPUT_HOLDER, kill ? "wait" : "crash", "keys");
        ASSERT_TRUE(holder.waitReady());
        EXPECT_TRUE(observer.isKeyDown("Control_L"));
        EXPECT_EQ(holder.end(kill), kill ? SIGKILL : SIGABRT);
        // Covers Shift as well, which the holder also presses.
        EXPECT_TRUE(waitUntil([&] { return observer.pressedKeycodes().empty(); }))
            << (kill ? "killed" : "crashed");
    }
}

}  // namespace
}  // namespace orvoca::test
