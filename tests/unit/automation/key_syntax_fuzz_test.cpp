// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "automation/key_syntax.h"

namespace orvoca::automation {
namespace {

bool isValid(const KeyAction& a) {
    if (a.modifiers > (kCtrl | kAlt | kShift)) return false;
    if (static_cast<int>(a.key) > static_cast<int>(NamedKey::RightWin)) return false;
    if (a.kind != KeyAction::Kind::TypeCharacter) return true;
    const char32_t c = a.character;
    return c >= 0x20 && c != 0x7F && c <= 0x10FFFF && (c < 0xD800 || c > 0xDFFF);
}

// Random texts from the syntax's own pieces and random bytes: the parser must take every
// one, give only valid actions and never more than one action per input byte.
TEST(ParseKeysFuzz, AnyInputGivesValidActions) {
    const std::string pieces[] = {
        "{",    "}",    "^",  "!",  "+",     "\\",       "n",           "t",   ",",
        "%",    "ASC ", "1",  "23", "ENTER", "CTRLDOWN", "LWINUP",      "中",  "\xe4",
        "\xb8", "\xff", "\r", "\n", " ",     "a",        "{ASC 99999}", "{F1", "\x00"};
    std::mt19937 random(20261220);
    for (int round = 0; round < 200000; ++round) {
        std::string text;
        const int length = static_cast<int>(random() % 24);
        for (int i = 0; i < length; ++i) {
            if (random() % 4 == 0) {
                text += static_cast<char>(random() % 256);
            } else {
                text += pieces[random() % std::size(pieces)];
            }
        }
        const auto actions = parseKeys(text);
        ASSERT_LE(actions.size(), text.size()) << text;
        for (const auto& a : actions) ASSERT_TRUE(isValid(a)) << text;
    }
}

}  // namespace
}  // namespace orvoca::automation
