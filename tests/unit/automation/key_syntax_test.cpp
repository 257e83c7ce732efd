// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "automation/key_syntax.h"

namespace orvoca::automation {

// Compares what parseKeys returns with the exact list of actions each text should give, built with
// typeCharacter, typeKey, hold and release. The table tests compare whole lists, so an extra,
// missing or misplaced action fails its row, and the row's text is shown with the failure. The
// tests share no state, only the row type and a helper for plain characters. PrintTo stands
// outside the unnamed namespace, where GoogleTest finds it by argument-dependent lookup and shows
// a mismatch as readable actions.
void PrintTo(const KeyAction& a, std::ostream* out) {
    // Indexed by the numeric value of Kind, so the names must stay in the order of its
    // enumerators, and a new enumerator needs a name here.
    static const char* const kinds[] = {"type", "char", "hold", "release"};
    *out << kinds[static_cast<int>(a.kind)] << "(";
    // std::dec puts the stream back after the hex code point, or the modifiers that follow would
    // print in hex too. 'A' shows as U+41.
    if (a.kind == KeyAction::Kind::TypeCharacter) {
        *out << "U+" << std::hex << static_cast<unsigned>(a.character) << std::dec;
    } else {
        *out << "key " << static_cast<int>(a.key);
    }
    *out << ", mods " << a.modifiers << ")";
}

namespace {

using A = KeyAction;
using K = NamedKey;

// The list must match in full and in order; an empty one means that the text types nothing. A
// plain literal ends at its first NUL when it becomes a std::string, so these rows cannot hold
// one.
struct Case {
    std::string text;
    std::vector<KeyAction> actions;
};

// Takes UTF-32 so that one element is one character: the three characters of U"é😀ж" give three
// actions without modifiers, though they are eight bytes in UTF-8.
std::vector<KeyAction> chars(std::u32string text) {
    std::vector<KeyAction> actions;
    for (char32_t c : text) actions.push_back(A::typeCharacter(c));
    return actions;
}

TEST(ParseKeys, OrdinaryCharactersTypeThemselves) {
    // CR LF gives one Enter, not two, and a CR alone gives one as well. In the broken text, \xc3
    // opens a two-byte character that b does not continue, and the b must still be typed. The
    // literal is split there because a hex escape would take the b as one more digit.
    const Case cases[] = {
        {"", {}},
        {"abc XYZ 09", chars(U"abc XYZ 09")},
        {"我的电脑", chars(U"我的电脑")},
        {"é😀ж", chars(U"é😀ж")},
        {"#%,}", chars(U"#%,}")},  // outside braces these are plain characters
        {"a\nb\tc",
         {A::typeCharacter('a'), A::typeKey(K::Enter), A::typeCharacter('b'), A::typeKey(K::Tab),
          A::typeCharacter('c')}},
        {"a\r\nb\rc",
         {A::typeCharacter('a'), A::typeKey(K::Enter), A::typeCharacter('b'), A::typeKey(K::Enter),
          A::typeCharacter('c')}},
        // Bytes that are no UTF-8 and control characters type nothing.
        {"a\xff\xc3"
         "b\x01\x7f"
         "c",
         chars(U"abc")},
        {"\xed\xa0\x80x", chars(U"x")},  // an encoded surrogate
        {"\xc0\xafx", chars(U"x")},      // an overlong form
    };
    // EXPECT, not ASSERT, so that one wrong row does not hide the rows after it.
    for (const auto& c : cases) EXPECT_EQ(parseKeys(c.text), c.actions) << c.text;
}

// Prefixes add up in whatever order they come, and the next item clears them: "^ab" gives Ctrl
// with a, then a plain b. {CTRLBREAK} brings a Ctrl of its own, to which a prefix is added.
// Prefixes with nothing after them are dropped.
TEST(ParseKeys, ModifiersHoldForTheFollowingKeyOnly) {
    const Case cases[] = {
        {"^c", {A::typeCharacter('c', kCtrl)}},
        {"^v", {A::typeCharacter('v', kCtrl)}},
        {"!f", {A::typeCharacter('f', kAlt)}},
        {"+a", {A::typeCharacter('a', kShift)}},
        {"^+!x", {A::typeCharacter('x', kCtrl | kShift | kAlt)}},
        {"^ab", {A::typeCharacter('a', kCtrl), A::typeCharacter('b')}},
        {"^{ENTER}", {A::typeKey(K::Enter, kCtrl)}},
        {"+{TAB}", {A::typeKey(K::Tab, kShift)}},
        {"!{ASC 65}", {A::typeCharacter('A', kAlt)}},
        {"^中", {A::typeCharacter(U'中', kCtrl)}},
        {"+\\n", {A::typeKey(K::Enter, kShift)}},
        {"^", {}},
        {"a+", {A::typeCharacter('a')}},
        // An item that types nothing still uses up the modifiers before it.
        {"^{BOGUS}a", {A::typeCharacter('a')}},
        {"^\xff"
         "a",
         {A::typeCharacter('a')}},
        {"{CTRLBREAK}", {A::typeKey(K::Pause, kCtrl)}},
        {"+{CTRLBREAK}", {A::typeKey(K::Pause, kCtrl | kShift)}},
    };
    for (const auto& c : cases) EXPECT_EQ(parseKeys(c.text), c.actions) << c.text;
}

TEST(ParseKeys, BracesNameCharactersCodesAndKeys) {
    // ASC takes a decimal code point: 20013 is 0x4E2D, 中. Refused are 0, 55296 (0xD800, the first
    // surrogate), 1114112 (0x110000, one past the last code point) and a number too big for 64
    // bits.
    const Case cases[] = {
        {"{!}{#}{+}{^}{{}{}}", chars(U"!#+^{}")},
        {"{ASC 123}", chars(U"{")},
        {"{ASC 20013}{ASC 65}", chars(U"中A")},
        {"{ASC 128512}", chars(U"😀")},
        {"{ASC 10}{ASC 9}", {A::typeKey(K::Enter), A::typeKey(K::Tab)}},
        {"{ASC  66}", chars(U"B")},
        {"{ASC 0}{ASC 55296}{ASC 1114112}{ASC 99999999999999999999}{ASC}{ASC x}{ASC 6a}{ASC65}",
         {}},
        {"{a}{中}", chars(U"a中")},
        {"{enter}{Esc}", {A::typeKey(K::Enter), A::typeKey(K::Escape)}},
        {"{LWINDOWN}d{LWINUP}",
         {A::hold(K::LeftWin), A::typeCharacter('d'), A::release(K::LeftWin)}},
        {"{CTRLDOWN}{ALTDOWN}{SHIFTDOWN}{RWINDOWN}",
         {A::hold(K::Ctrl), A::hold(K::Alt), A::hold(K::Shift), A::hold(K::RightWin)}},
        {"{CTRLUP}{ALTUP}{SHIFTUP}{RWINUP}",
         {A::release(K::Ctrl), A::release(K::Alt), A::release(K::Shift), A::release(K::RightWin)}},
    };
    for (const auto& c : cases) EXPECT_EQ(parseKeys(c.text), c.actions) << c.text;
}

// {CTRL}, {ALT}, {LWIN} and {RWIN} give a typeKey action, unlike their DOWN and UP forms, which
// give hold and release.
TEST(ParseKeys, EveryKeyNameHasItsKey) {
    const std::pair<const char*, NamedKey> names[] = {
        {"ESC", K::Escape},
        {"F1", K::F1},
        {"F2", K::F2},
        {"F3", K::F3},
        {"F4", K::F4},
        {"F5", K::F5},
        {"F6", K::F6},
        {"F7", K::F7},
        {"F8", K::F8},
        {"F9", K::F9},
        {"F10", K::F10},
        {"F11", K::F11},
        {"F12", K::F12},
        {"BACKSPACE", K::Backspace},
        {"TAB", K::Tab},
        {"ENTER", K::Enter},
        {"SPACE", K::Space},
        {"CAPSLOCK", K::CapsLock},
        {"NUMLOCK", K::NumLock},
        {"PRINTSCREEN", K::PrintScreen},
        {"PAUSE", K::Pause},
        {"INSERT", K::Insert},
        {"DELETE", K::Delete},
        {"HOME", K::Home},
        {"END", K::End},
        {"PGUP", K::PageUp},
        {"PGDN", K::PageDown},
        {"UP", K::Up},
        {"DOWN", K::Down},
        {"LEFT", K::Left},
        {"RIGHT", K::Right},
        {"NUMPAD0", K::Numpad0},
        {"NUMPAD1", K::Numpad1},
        {"NUMPAD2", K::Numpad2},
        {"NUMPAD3", K::Numpad3},
        {"NUMPAD4", K::Numpad4},
        {"NUMPAD5", K::Numpad5},
        {"NUMPAD6", K::Numpad6},
        {"NUMPAD7", K::Numpad7},
        {"NUMPAD8", K::Numpad8},
        {"NUMPAD9", K::Numpad9},
        {"NUMPADADD", K::NumpadAdd},
        {"NUMPADSUB", K::NumpadSub},
        {"NUMPADMULT", K::NumpadMult},
        {"NUMPADDIV", K::NumpadDiv},
        {"NUMPADDOT", K::NumpadDot},
        {"CTRL", K::Ctrl},
        {"ALT", K::Alt},
        {"LWIN", K::LeftWin},
        {"RWIN", K::RightWin},
    };
    for (const auto& [name, key] : names)
        EXPECT_EQ(parseKeys(std::string("{") + name + "}"), std::vector{A::typeKey(key)}) << name;
}

TEST(ParseKeys, EscapesTypeTheirCharacters) {
    // The C++ literal doubles each backslash: "\\\\" is two of them in the text and types one.
    // Escapes are taken in pairs from the left, so the n after an escaped backslash is a letter
    // and not Enter.
    const Case cases[] = {
        {"\\\\", chars(U"\\")},
        {"\\,", chars(U",")},
        {"\\%", chars(U"%")},
        {"\\n", {A::typeKey(K::Enter)}},
        {"\\t", {A::typeKey(K::Tab)}},
        {"a\\\\n", chars(U"a\\n")},  // an escaped backslash, then a plain n
        {"\\x\\", chars(U"\\x\\")},  // a backslash that starts no escape is itself
    };
    for (const auto& c : cases) EXPECT_EQ(parseKeys(c.text), c.actions) << c.text;
}

// An unclosed brace drops the text up to the next "{", where reading starts again: "{ENTER{TAB}x"
// loses ENTER and keeps Tab. Spaces inside braces are not trimmed. "{}" alone types nothing, but
// "{}}" types a closing brace.
TEST(ParseKeys, UnknownAndUnclosedBracesTypeNothingAndTheRestGoesOn) {
    const Case cases[] = {
        {"a{BOGUS}b", chars(U"ab")},
        {"{}x", chars(U"x")},
        {"{ENTER", {}},
        {"ab{EN", chars(U"ab")},
        {"{ENTER{TAB}x", {A::typeKey(K::Tab), A::typeCharacter('x')}},
        {"{{ENTER}", {A::typeKey(K::Enter)}},
        {"{ENTER }{ F1}", {}},
        {"x{", chars(U"x")},
        {"}{}}}", chars(U"}}}")},
    };
    for (const auto& c : cases) EXPECT_EQ(parseKeys(c.text), c.actions) << c.text;
}

// Each "{" looked for its "}" over the whole rest: two million of them took seconds in a release
// build (minutes here). One pass: the test program's time limit catches a relapse.
TEST(ParseKeys, ManyUnclosedBracesTakeOnePass) {
    const std::string braces(2'000'000, '{');
    EXPECT_EQ(parseKeys(braces), std::vector<KeyAction>{});
    // The 1,999,998 braces before that pair type nothing, and the a and b around them must come
    // through.
    EXPECT_EQ(parseKeys("a" + braces + "}b"), chars(U"a{b"));  // the last two: "{{}"
    EXPECT_EQ(parseKeys(braces + "ENTER}"), std::vector<KeyAction>{A::typeKey(K::Enter)});
}

}  // namespace
}  // namespace orvoca::automation
