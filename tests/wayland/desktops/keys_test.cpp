// SPDX-License-Identifier: GPL-3.0-or-later
// Keys and text through the library reach a native Wayland program on KWin and GNOME; text the
// keyboard map lacks (Chinese) goes through the clipboard, which gets its former text back.

#include "tests/support/holder_process.h"
#include "tests/wayland/desktops/desktop_fixture.h"

namespace orvoca::test {
namespace {

using DesktopKeys = DesktopFixture;

TEST_F(DesktopKeys, TypesTextNamedKeysAndChineseInOrder) {
    for (const auto& c : kTypedOnEveryRoute) EXPECT_EQ(typed(c.keys), c.text) << c.keys;
    const TypingCase cases[] = {
        {"{SPACE}{NUMPADADD}{NUMPADMULT}", " +*"},
        {"ab中c{SPACE}d文", "ab中c d文"},
        {"a{BOGUS}b", "ab"},
    };
    for (const auto& c : cases) EXPECT_EQ(typed(c.keys), c.text) << c.keys;
}

struct EventCase {
    std::vector<std::string> calls;
    std::vector<std::string> events;
};

TEST_F(DesktopKeys, ModifiersAndHeldKeysWrapTheKeysTheyBelongTo) {
    const EventCase cases[] = {
        {{"^c"}, {"press Control_L", "press c", "release c", "release Control_L"}},
        {{"!f"}, {"press Alt_L", "press f", "release f", "release Alt_L"}},
        {{"^+{HOME}"},
         {"press Control_L", "press Shift_L", "press Home", "release Home", "release Shift_L",
          "release Control_L"}},
        {{"{ENTER}{TAB}{F5}"},
         {"press Return", "release Return", "press Tab", "release Tab", "press F5", "release F5"}},
        // Held across calls, as a batch that holds Ctrl for a later command.
        {{"{CTRLDOWN}", "a", "{CTRLUP}"},
         {"press Control_L", "press a", "release a", "release Control_L"}},
        {{"{CTRLUP}"}, {}},
    };
    for (const auto& c : cases) EXPECT_EQ(keyEvents(c.calls), c.events) << c.calls.front();
}

TEST_F(DesktopKeys, TheProgramSeesTheModifiersOfAShortcut) {
    // Shortcuts the desktop itself takes (Alt+F4, Super+D) never reach a program.
    typed({"^a", "!x", "^+{END}"});
    const auto& events = client->keyEvents();
    for (const char* expected : {"press a C", "press x A", "press End CS"})
        EXPECT_NE(std::find(events.begin(), events.end(), expected), events.end()) << expected;
}

TEST_F(DesktopKeys, AChinesePasteGivesTheClipboardItsFormerTextBack) {
    // A program may take the clipboard only with the serial of an input event it has had.
    ASSERT_EQ(typed("x"), "x");
    client->copy("原来的 text");
    ASSERT_TRUE(client->waitFor([&] { return client->clipboard() == "原来的 text"; }));
    // The client says so before its request has left; once it has taken a key after that, the
    // compositor has the request.
    ASSERT_EQ(typed("y"), "y");
    EXPECT_EQ(typed("语音输入"), "语音输入");
    EXPECT_TRUE(client->waitFor([&] { return client->clipboard() == "原来的 text"; }))
        << client->clipboard();
}

TEST_F(DesktopKeys, TwoThousandCharactersArriveWholeAndInOrder) {
    // A compositor may cut off a client that floods it with key events.
    std::string text;
    for (int i = 0; i < 2000; ++i) text += "abcdefghijKLMNOPQRST0123456789"[i % 30];
    EXPECT_EQ(typed(text), text);
}

TEST_F(DesktopKeys, KeysHeldByAProgramThatIsKilledAreLetGo) {
    HolderProcess holder(ORVOCA_KEY_HOLDER, "wait", "keys");
    ASSERT_TRUE(holder.waitReady());  // Ctrl and Shift are down
    const auto seen = [&](const std::string& event) {
        const auto& e = client->keyEvents();
        return std::any_of(e.begin(), e.end(),
                           [&](const std::string& s) { return s.rfind(event, 0) == 0; });
    };
    ASSERT_TRUE(client->waitFor([&] { return seen("press Shift_L"); }));
    holder.end(true);
    EXPECT_TRUE(client->waitFor([&] {
        return seen("release Control_L") && seen("release Shift_L");
    })) << ::testing::PrintToString(client->keyEvents());
}

}  // namespace
}  // namespace orvoca::test
