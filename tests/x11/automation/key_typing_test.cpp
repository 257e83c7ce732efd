// SPDX-License-Identifier: GPL-3.0-or-later
#include <algorithm>
#include <string>
#include <vector>

#include "tests/x11/automation/client_fixture.h"

namespace orvoca::test {
namespace {

using KeyTyping = ClientFixture;

// Each case is sent as key syntax and compared with the text the client received, so a missing,
// extra or misplaced character fails it.
TEST_F(KeyTyping, TypesTheTextsOfTheKeySyntax) {
    for (const auto& c : kTypedOnEveryRoute) EXPECT_EQ(typed(c.keys), c.text) << c.keys;
    // The backslash case reaches the library as \\\,\%a\nb\tc and must give a backslash, a comma,
    // a percent sign, "a", a line break, "b", a tab and "c". {ASC n} takes a decimal code point:
    // 20013 is 0x4E2D, the character 中.
    const TypingCase cases[] = {
        {"ab中c😀é ж", "ab中c😀é ж"},  // Latin-1, Cyrillic and beyond the BMP are not on the map
        {"{ASC 123}{ASC 65}{ASC 20013}", "{A中"},
        {"\\\\\\,\\%a\\nb\\tc", "\\,%a\nb\tc"},
        {"{SPACE}{TAB}{ENTER}", " \t\n"},
        {"{NUMPAD0}{NUMPAD1}{NUMPAD2}{NUMPAD3}{NUMPAD4}{NUMPAD5}{NUMPAD6}{NUMPAD7}{NUMPAD8}{"
         "NUMPAD9}",
         "0123456789"},
        {"{NUMPADADD}{NUMPADSUB}{NUMPADMULT}{NUMPADDIV}{NUMPADDOT}", "+-*/."},
        {"a{BOGUS}b{}c", "abc"},  // unknown brace names type nothing
        {"x{ENTER", "x"},         // nor does an unclosed brace
        {"line\nnext", "line\nnext"},
    };
    for (const auto& c : cases) EXPECT_EQ(typed(c.keys), c.text) << c.keys;
}

TEST_F(KeyTyping, ManyDifferentCharactersBeyondTheMapAllArriveInOrder) {
    // More distinct characters than there are spare keycodes, so keycodes are lent again.
    const std::string text = distinctChinese(400);
    // Comparing the whole string also catches a keycode that was given its next character before
    // the client had read the last one: the later character would then stand in the earlier one's
    // place.
    EXPECT_EQ(typed(text), text);
}

// One text and the exact key events it must cause, in order. The names are the keysyms the client
// sees, so x under Shift is recorded as "press X".
struct EventCase {
    const char* keys;
    std::vector<std::string> events;
};

TEST_F(KeyTyping, ModifiersAndHeldKeysWrapTheKeysTheyBelongTo) {
    // Modifiers go down in the order written and come up in reverse: "^+a" presses Control, then
    // Shift, and releases Shift first. The last two cases must cause no event: an up without a
    // hold, and a modifier with no key after it.
    const EventCase cases[] = {
        {"^c", {"press Control_L", "press c", "release c", "release Control_L"}},
        {"!f", {"press Alt_L", "press f", "release f", "release Alt_L"}},
        {"^+a",
         {"press Control_L", "press Shift_L", "press A", "release A", "release Shift_L",
          "release Control_L"}},
        {"^{ENTER}", {"press Control_L", "press Return", "release Return", "release Control_L"}},
        {"{CTRLDOWN}ab{CTRLUP}",
         {"press Control_L", "press a", "release a", "press b", "release b", "release Control_L"}},
        {"{LWINDOWN}d{LWINUP}", {"press Super_L", "press d", "release d", "release Super_L"}},
        {"{RWINDOWN}{RWINUP}", {"press Super_R", "release Super_R"}},
        {"{SHIFTDOWN}x{SHIFTUP}", {"press Shift_L", "press X", "release X", "release Shift_L"}},
        {"{ALTDOWN}{ALTUP}", {"press Alt_L", "release Alt_L"}},
        {"{CTRLUP}", {}},
        {"^", {}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(keyEvents(c.keys), c.events) << c.keys;
        // Asks the server itself, since a key left down would not show in a list that only holds
        // what the client received.
        EXPECT_TRUE(observer.pressedKeycodes().empty()) << c.keys;
    }
}

// Like EventCase, but the texts go out as separate calls and their events are compared as one
// list.
struct CallsCase {
    std::vector<std::string> calls;
    std::vector<std::string> events;
};

TEST_F(KeyTyping, HeldKeysStayDownAcrossCallsUntilTheirUp) {
    // The empty text in the second case must not end the hold, so y still arrives as Y. In the
    // last case "^" wraps only the d, inside the Super key that stays down around it.
    const CallsCase cases[] = {
        {{"{CTRLDOWN}", "a", "{CTRLUP}"},
         {"press Control_L", "press a", "release a", "release Control_L"}},
        {{"{SHIFTDOWN}", "x", "", "y{SHIFTUP}"},
         {"press Shift_L", "press X", "release X", "press Y", "release Y", "release Shift_L"}},
        {{"{ALTDOWN}{CTRLDOWN}", "x", "{CTRLUP}", "{ALTUP}"},
         {"press Alt_L", "press Control_L", "press x", "release x", "release Control_L",
          "release Alt_L"}},
        {{"{LWINDOWN}", "^d", "{LWINUP}"},
         {"press Super_L", "press Control_L", "press d", "release d", "release Control_L",
          "release Super_L"}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(keyEvents(c.calls), c.events) << c.calls.front();
        EXPECT_TRUE(observer.pressedKeycodes().empty()) << c.calls.front();
    }
}

TEST_F(KeyTyping, AHeldKeyNeverLetGoIsLetGoAfterABoundedTime) {
    AUTOIT_Send("{CTRLDOWN}");
    // Shows that the hold really began; otherwise the wait below would succeed at once with
    // nothing pressed.
    EXPECT_TRUE(observer.isKeyDown("Control_L"));
    // No up is ever sent, so the library has to let go by itself, and within the time waitUntil
    // allows.
    EXPECT_TRUE(waitUntil([&] { return observer.pressedKeycodes().empty(); }));
}

TEST_F(KeyTyping, ModifiersTheUserHoldsDoNotChangeTheTypedKeysAndStayHeld) {
    for (const std::string held : {"Shift_R", "Control_R", "Alt_L"}) {
        // Pressed through the observer and not the library, so the library meets it as a key it
        // does not hold itself.
        observer.pressKey(held.c_str(), true);
        // Only c carries a "+", so a held Shift_R must not turn a and b into capitals.
        EXPECT_EQ(typed("ab+c中"), "abC中") << held;
        // The held key comes down again after the marker too: let that press arrive before the
        // next batch is recorded, or it would come first there.
        ASSERT_TRUE(client->waitFor([&] {
            const auto& events = client->keyEvents();
            return !events.empty() && events.back() == "press " + held;
        })) << held;
        // The held key goes up before the keys and down again after them.
        auto events = keyEvents("^v");
        // Guards front() below, which is undefined on an empty list.
        ASSERT_GE(events.size(), 2u) << held;
        EXPECT_EQ(events.front(), "release " + held);
        // Drops the held key's own events, so what is left must be exactly what "^v" gives with
        // nothing held. With Control_R held, the library still presses its own Control_L.
        std::erase_if(events, [&](const std::string& e) { return e.ends_with(" " + held); });
        EXPECT_EQ(events, (std::vector<std::string>{"press Control_L", "press v", "release v",
                                                    "release Control_L"}))
            << held;
        // The press that restores the key may come after the recorded events, so the server is
        // asked for the final state.
        EXPECT_TRUE(observer.isKeyDown(held.c_str())) << held;
        // The test pressed this key and must release it, or the next round would start with two
        // keys held.
        observer.pressKey(held.c_str(), false);
    }
}

TEST_F(KeyTyping, AClientSlowToFollowTheMapStillGetsTheLentCharacters) {
    // A window of its own with a 400 ms delay; typed() serves the fixture's client, so the texts
    // here go straight through AUTOIT_Send.
    ClientWindow slow("忙碌的窗口", std::chrono::milliseconds(400));
    ASSERT_TRUE(observer.activate(slow.window()));
    // The fixture warmed up only its own client. This one needs a first key too, before the
    // keyboard map starts to change.
    AUTOIT_Send("`");
    ASSERT_EQ(slow.waitForText("`"), "`");
    // Each text ends with a backtick right after a character that may need a lent keycode, so a
    // plain key follows the lent one closely.
    for (const std::string text : {"a中b`", "文字ж`", "中`"}) {
        slow.clear();
        AUTOIT_Send(text.c_str());
        EXPECT_EQ(slow.waitForText(text), text);
    }
}

// Keycodes lent again while the client is still busy with the key events of their last keysyms:
// each is lent anew only once the client has answered a ping sent after those events.
TEST_F(KeyTyping, ABusyClientGetsEveryCharacterWhenKeycodesAreLentAgain) {
    ClientWindow busy("忙碌的窗口", std::chrono::milliseconds(400));
    ASSERT_TRUE(observer.activate(busy.window()));
    AUTOIT_Send("`");
    ASSERT_EQ(busy.waitForText("`"), "`");
    busy.clear();
    std::string text;
    // Builds three-byte UTF-8 by hand: 0x5000 gives E5 80 80 and the last one, 0x5095, gives E5 82
    // 95. The three-byte form holds for the whole range.
    for (char32_t c = 0x5000; c < 0x5000 + 150; c += 1) {
        text += static_cast<char>(0xE0 | (c >> 12));
        text += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        text += static_cast<char>(0x80 | (c & 0x3F));
    }
    AUTOIT_Send(text.c_str());
    // Takes a long limit because lending a keycode again waits for a client that is slow to
    // answer.
    EXPECT_EQ(busy.waitForText(text, std::chrono::seconds(30)), text);
}

TEST_F(KeyTyping, NamedKeysPressTheirKeys) {
    // {CTRLBREAK} expects Break, the keysym Pause gives under Ctrl. The lower-case {esc} shows
    // that brace names ignore case.
    const std::pair<const char*, const char*> cases[] = {
        {"{ESC}", "Escape"},
        {"{F1}", "F1"},
        {"{F2}", "F2"},
        {"{F3}", "F3"},
        {"{F4}", "F4"},
        {"{F5}", "F5"},
        {"{F6}", "F6"},
        {"{F7}", "F7"},
        {"{F8}", "F8"},
        {"{F9}", "F9"},
        {"{F10}", "F10"},
        {"{F11}", "F11"},
        {"{F12}", "F12"},
        {"{BACKSPACE}", "BackSpace"},
        {"{TAB}", "Tab"},
        {"{ENTER}", "Return"},
        {"{SPACE}", "space"},
        {"{PRINTSCREEN}", "Print"},
        {"{PAUSE}", "Pause"},
        {"{INSERT}", "Insert"},
        {"{DELETE}", "Delete"},
        {"{HOME}", "Home"},
        {"{END}", "End"},
        {"{PGUP}", "Prior"},
        {"{PGDN}", "Next"},
        {"{UP}", "Up"},
        {"{DOWN}", "Down"},
        {"{LEFT}", "Left"},
        {"{RIGHT}", "Right"},
        {"{NUMPAD5}", "KP_5"},
        {"{NUMPADDOT}", "KP_Decimal"},
        {"{CTRL}", "Control_L"},
        {"{ALT}", "Alt_L"},
        {"{LWIN}", "Super_L"},
        {"{RWIN}", "Super_R"},
        {"{CTRLBREAK}", "Break"},  // Ctrl with Pause
        {"{esc}", "Escape"},
    };
    for (const auto& [keys, keysym] : cases) {
        const auto events = keyEvents(keys);
        // Looks only for the press of the named key, so further events, such as the Ctrl around
        // Break, are allowed.
        EXPECT_NE(std::find(events.begin(), events.end(), std::string("press ") + keysym),
                  events.end())
            << keys;
    }
}

TEST_F(KeyTyping, LockKeysToggleTheirLocks) {
    // The key only toggles, so the expectations below hold only when the lock starts off.
    ASSERT_FALSE(observer.capsLockOn());
    const auto events = keyEvents("{CAPSLOCK}");
    EXPECT_NE(std::find(events.begin(), events.end(), "press Caps_Lock"), events.end());
    EXPECT_TRUE(observer.capsLockOn());
    // The second toggle comes before the a in the same text, so the letter is typed with the lock
    // already off.
    EXPECT_EQ(typed("{CAPSLOCK}a"), "a");
    EXPECT_FALSE(observer.capsLockOn());

    const auto numLock = keyEvents("{NUMLOCK}");
    EXPECT_NE(std::find(numLock.begin(), numLock.end(), "press Num_Lock"), numLock.end());
    EXPECT_EQ(typed("{NUMPAD7}"), "7");  // whichever way Num Lock stands
    // The second press undoes the first and leaves Num Lock as the test found it.
    AUTOIT_Send("{NUMLOCK}");
}

TEST_F(KeyTyping, EverySoftKeyboardTextTypesAndLeavesNoKeyDown) {
    const char* texts[] = {
        "{ESC}",         "{F1}",        "{F2}",        "{F3}",        "{F4}",
        "{F5}",          "{F6}",        "{F7}",        "{F8}",        "{F9}",
        "{F10}",         "{F11}",       "{F12}",       "{!}",         "{#}",
        "{+}",           "{^}",         "{{}",         "{}}",         "{BACKSPACE}",
        "{PRINTSCREEN}", "{PAUSE}",     "{NUMLOCK}",   "{NUMPADDIV}", "{NUMPADMULT}",
        "{NUMPADSUB}",   "{TAB}",       "\\\\",        "\\,",         "\\%",
        "\\n",           "{INSERT}",    "{HOME}",      "{PGUP}",      "{NUMPAD7}",
        "{NUMPAD8}",     "{NUMPAD9}",   "{NUMPADADD}", "{CAPSLOCK}",  "\\t",
        "{ASC 123}",     "{DELETE}",    "{END}",       "{PGDN}",      "{NUMPAD4}",
        "{NUMPAD5}",     "{NUMPAD6}",   "+",           "!",           "{CTRL}",
        "{ENTER}",       "{UP}",        "{NUMPAD1}",   "{NUMPAD2}",   "{NUMPAD3}",
        "{ENTER}",       "^",           "{LWIN}",      "{ALT}",       "{SPACE}",
        "{RWIN}",        "{LEFT}",      "{DOWN}",      "{RIGHT}",     "{NUMPAD0}",
        "{NUMPADDOT}",   "{ALTDOWN}",   "{CTRLDOWN}",  "{SHIFTDOWN}", "{LWINDOWN}",
        "{RWINDOWN}",    "{CTRLBREAK}", "{ALTUP}",     "{CTRLUP}",    "{SHIFTUP}",
        "{LWINUP}",      "{RWINUP}",
    };
    // Counts entries, not different texts: {ENTER} stands in the list twice.
    ASSERT_EQ(std::size(texts), 77u);
    for (const std::string text : texts) {
        // The bare modifiers hold their key for the key after them; the release texts let go
        // of what the hold texts hold.
        const bool modifier = text == "+" || text == "!" || text == "^";
        const bool release = text.ends_with("UP}") && text != "{UP}";
        const bool hold = text.ends_with("DOWN}") && text != "{DOWN}";
        // A bare modifier or a lone up causes no event and would fail the press count below, so
        // each is completed first. "{CTRLUP}" has 8 characters; the 4 from index 1 are CTRL,
        // giving "{CTRLDOWN}{CTRLUP}". "{CTRLDOWN}" has 10, and 10 - 6 gives the same 4.
        const std::string keys = modifier  ? text + "z"
                                 : release ? "{" + text.substr(1, text.size() - 4) + "DOWN}" + text
                                 : hold    ? text + "{" + text.substr(1, text.size() - 6) + "UP}"
                                           : text;
        const auto events = keyEvents(keys);
        const auto presses = std::count_if(events.begin(), events.end(), [](const std::string& e) {
            return e.rfind("press ", 0) == 0;
        });
        EXPECT_GE(presses, 1) << keys;
        // "^z" gives two presses among four events. The count does not pair keys by name; the
        // server check below finds a key still down.
        EXPECT_EQ(static_cast<std::size_t>(presses) * 2, events.size()) << keys;  // each let go
        EXPECT_TRUE(observer.pressedKeycodes().empty()) << keys;
    }
    // {CAPSLOCK} stands once in the list, so the loop leaves the lock toggled.
    AUTOIT_SetCapslockState(0);
}

TEST_F(KeyTyping, GivesTheLentKeycodesBackOnceTheyRested) {
    // Characters off the map are lent as Unicode keysyms, which the server's own map lacks;
    // what earlier tests lent goes back first.
    const auto lendsNothing = [&] {
        // A Unicode keysym is 0x01000000 plus the code point: 中, U+4E2D, is 0x01004E2D. The upper
        // bound is U+10FFFF, the last code point.
        const auto map = observer.keyboardMapping();
        return std::none_of(map.begin(), map.end(),
                            [](KeySym k) { return k >= 0x01000000 && k <= 0x0110FFFF; });
    };
    // A map saved while something was still lent would not be the resting map that the last check
    // waits for.
    ASSERT_TRUE(waitUntil(lendsNothing));
    const auto before = observer.keyboardMapping();
    EXPECT_EQ(typed("中文ж€"), "中文ж€");
    // Shows that typing did change the map; without it the final wait could pass with nothing ever
    // lent.
    EXPECT_NE(observer.keyboardMapping(), before);
    EXPECT_TRUE(waitUntil([&] { return observer.keyboardMapping() == before; }));
}

}  // namespace
}  // namespace orvoca::test
