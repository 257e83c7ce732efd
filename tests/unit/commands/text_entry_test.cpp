// SPDX-License-Identifier: GPL-3.0-or-later
// Text handed to the automation library as key syntax types exactly that text.

#include "commands/text_entry.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "automation/key_syntax.h"

namespace orvoca::test {
namespace {

using automation::KeyAction;
using automation::NamedKey;

// What typing these characters as written takes: line breaks and tabs are their keys.
std::vector<KeyAction> typing(std::u32string_view characters) {
    std::vector<KeyAction> actions;
    for (const char32_t c : characters) {
        if (c == U'\n')
            actions.push_back(KeyAction::typeKey(NamedKey::Enter));
        else if (c == U'\t')
            actions.push_back(KeyAction::typeKey(NamedKey::Tab));
        else
            actions.push_back(KeyAction::typeCharacter(c));
    }
    return actions;
}

TEST(KeysTypingText, TypesEveryCharacterAsWrittenTheSyntaxsOwnAmongThem) {
    const struct {
        const char* text;
        std::u32string_view characters;
    } cases[] = {
        {"", U""},
        {"你好，Wayland", U"你好，Wayland"},
        {"^c !a +b #d", U"^c !a +b #d"},
        {"{ENTER}{{}{}}{ASC 65}", U"{ENTER}{{}{}}{ASC 65}"},
        {"}{", U"}{"},
        {"a\\nb\\\\c\\t", U"a\\nb\\\\c\\t"},
        {"行一\n行二\r\n\t缩进", U"行一\n行二\n\t缩进"},
        {"😀 é Ж", U"😀 é Ж"},
        {" !\"#$%&'()*+,-./0123456789:;<=>?@ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\]^_`"
         "abcdefghijklmnopqrstuvwxyz{|}~",
         U" !\"#$%&'()*+,-./0123456789:;<=>?@ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\]^_`"
         U"abcdefghijklmnopqrstuvwxyz{|}~"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(automation::parseKeys(keysTypingText(c.text)), typing(c.characters)) << c.text;
}

}  // namespace
}  // namespace orvoca::test
