// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/x11/automation/client_fixture.h"

namespace orvoca::test {
namespace {

using CapsLock = ClientFixture;

TEST_F(CapsLock, EndsInTheStateAskedForWhateverItWas) {
    // The repeated steps ask for the state already reached; a plain toggle would fail at the
    // second one.
    const struct {
        int asked;
        bool on;
    } steps[] = {{1, true}, {1, true}, {0, false}, {0, false}, {1, true}, {0, false}};
    for (const auto& step : steps) {
        AUTOIT_SetCapslockState(step.asked);
        EXPECT_EQ(observer.capsLockOn(), step.on) << step.asked;
    }
}

TEST_F(CapsLock, DoesNotChangeWhatTheKeysTypeAndStaysAsItWas) {
    AUTOIT_SetCapslockState(1);
    // With the lock on, an uncorrected "a" would arrive as "A"; only "+d" and "E" may be capitals.
    EXPECT_EQ(typed("abc+dE中"), "abcDE中");
    EXPECT_TRUE(observer.capsLockOn());
    AUTOIT_SetCapslockState(0);
}

}  // namespace
}  // namespace orvoca::test
