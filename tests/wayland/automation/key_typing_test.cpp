// SPDX-License-Identifier: GPL-3.0-or-later
// The automation library's keys reach a native Wayland program (Qt on the Wayland platform).

#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

#include "tests/support/holder_process.h"
#include "tests/wayland/automation/wayland_fixture.h"

namespace orvoca::test {
namespace {

using WaylandKeys = WaylandFixture;

TEST_F(WaylandKeys, TypesTheTextsOfTheKeySyntax) {
    for (const auto& c : kTypedOnEveryRoute) EXPECT_EQ(typed(c.keys), c.text) << c.keys;
    const TypingCase cases[] = {
        {"ab中c😀é ж", "ab中c😀é ж"},
        {"{ASC 65}{ASC 20013}", "A中"},
        {"{SPACE}{TAB}{ENTER}", " \t\n"},
        {"{NUMPAD0}{NUMPAD5}{NUMPAD9}{NUMPADADD}{NUMPADDOT}", "059+."},
        {"{CAPSLOCK}abc", "abc"},  // the lock key is seen, the text types as written
        {"a{BOGUS}b{}c", "abc"},
    };
    for (const auto& c : cases) EXPECT_EQ(typed(c.keys), c.text) << c.keys;
}

TEST_F(WaylandKeys, ManyDifferentCharactersBeyondOneKeymapAllArriveInOrder) {
    // More distinct characters than one keymap holds, so the text takes several keymaps.
    const std::string text = distinctChinese(400);
    EXPECT_EQ(typed(text), text);
}

TEST_F(WaylandKeys, ALongTextArrivesWholeInASlowProgramThatStaysConnected) {
    // A program busy for 100 µs with each key press keeps up with the library's pace; one that
    // falls behind far enough is cut off by the compositor.
    setenv("ORVOCA_TEST_CLIENT_KEY_DELAY_US", "100", 1);
    WaylandClient slow("慢窗口", "orvoca.slow");
    unsetenv("ORVOCA_TEST_CLIENT_KEY_DELAY_US");
    ASSERT_TRUE(slow.waitUntilActive());
    std::string text;
    for (int i = 0; i < 8000; ++i) text += static_cast<char>('a' + i % 26);
    AUTOIT_Send(text.c_str());
    EXPECT_TRUE(slow.waitFor([&] { return slow.text().size() >= text.size() || !slow.running(); },
                             std::chrono::seconds(30)));
    EXPECT_EQ(slow.text(), text);
    EXPECT_TRUE(slow.running());
}

struct EventCase {
    std::vector<std::string> calls;
    std::vector<std::string> events;
};

TEST_F(WaylandKeys, ModifiersAndHeldKeysWrapTheKeysTheyBelongTo) {
    const EventCase cases[] = {
        {{"^c"}, {"press Control_L", "press c", "release c", "release Control_L"}},
        {{"!f"}, {"press Alt_L", "press f", "release f", "release Alt_L"}},
        {{"^+a"},
         {"press Control_L", "press Shift_L", "press A", "release A", "release Shift_L",
          "release Control_L"}},
        {{"^{ENTER}"}, {"press Control_L", "press Return", "release Return", "release Control_L"}},
        {{"{LWINDOWN}d{LWINUP}"}, {"press Super_L", "press d", "release d", "release Super_L"}},
        // Held across calls, as a command that holds Ctrl and a later one that clicks or types.
        {{"{CTRLDOWN}", "a", "{CTRLUP}"},
         {"press Control_L", "press a", "release a", "release Control_L"}},
        {{"{CTRLUP}"}, {}},
    };
    for (const auto& c : cases) EXPECT_EQ(keyEvents(c.calls), c.events) << c.calls.front();
}

TEST_F(WaylandKeys, TheModifiersOfTheKeysReachTheProgram) {
    typed({"^a", "!{F4}", "{LWINDOWN}r{LWINUP}"});
    const auto& events = client->keyEvents();
    for (const char* expected : {"press a C", "press F4 A", "press r M"})
        EXPECT_NE(std::find(events.begin(), events.end(), expected), events.end()) << expected;
}

TEST_F(WaylandKeys, AKeyHeldWithoutItsUpIsLetGoAfterItsTimeLimit) {
    const auto seen = [&](const char* prefix) {
        const auto& e = client->keyEvents();
        return std::any_of(e.begin(), e.end(),
                           [&](const std::string& s) { return s.rfind(prefix, 0) == 0; });
    };
    const auto start = std::chrono::steady_clock::now();
    AUTOIT_Send("{CTRLDOWN}");
    ASSERT_TRUE(client->waitFor([&] { return seen("press Control_L"); }));
    ASSERT_TRUE(
        client->waitFor([&] { return seen("release Control_L"); }, std::chrono::seconds(15)));
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(4500));
}

TEST_F(WaylandKeys, KeysHeldByAProgramThatIsKilledAreLetGo) {
    const auto seen = [&](const char* prefix) {
        const auto& e = client->keyEvents();
        return std::any_of(e.begin(), e.end(),
                           [&](const std::string& s) { return s.rfind(prefix, 0) == 0; });
    };
    HolderProcess holder(ORVOCA_KEY_HOLDER, "wait", "keys");
    ASSERT_TRUE(holder.waitReady());
    ASSERT_TRUE(client->waitFor([&] { return seen("press Shift_L"); }))
        << ::testing::PrintToString(client->keyEvents());
    holder.end(true);
    EXPECT_TRUE(client->waitFor([&] {
        return seen("release Control_L") && seen("release Shift_L");
    })) << ::testing::PrintToString(client->keyEvents());
}

}  // namespace
}  // namespace orvoca::test
