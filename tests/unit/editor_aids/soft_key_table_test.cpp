// SPDX-License-Identifier: GPL-3.0-or-later
// Every key of the soft keyboard appends a text that the automation library's key syntax reads
// as the key its caption promises, and the buttons form one keyboard without overlapping.

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "automation/key_syntax.h"
#include "editor/aids/soft_key_table.h"

namespace orvoca {
namespace {

using automation::KeyAction;
using automation::NamedKey;
using automation::parseKeys;

// Holds the soft keyboard's table against the key parser and against its own geometry. Each key's
// text goes through parseKeys and must give a single action, apart from the bare modifiers, which
// act only together with what follows. A sample of captions is then matched to the exact action
// expected, and finally the buttons are compared pair by pair as rectangles.
TEST(SoftKeyTable, EveryTextIsOneKeyActionOfTheSyntax) {
    // The bare modifiers act on the key after them.
    const std::map<std::string, unsigned> modifiers = {
        {"+", automation::kShift}, {"^", automation::kCtrl}, {"!", automation::kAlt}};
    for (const auto& key : softKeyTable) {
        const std::string text(key.text);
        const auto modifier = modifiers.find(text);
        if (modifier != modifiers.end()) {
            // Alone, a modifier yields no action. Followed by "x" it yields one: "^x" is the
            // character x typed with Ctrl.
            EXPECT_TRUE(parseKeys(text).empty()) << key.caption;
            EXPECT_EQ(parseKeys(text + "x"),
                      std::vector{KeyAction::typeCharacter(U'x', modifier->second)})
                << key.caption;
            continue;
        }
        EXPECT_EQ(parseKeys(text).size(), 1U) << key.caption << " " << text;
    }
}

TEST(SoftKeyTable, TextsMeanWhatTheirCaptionsSay) {
    // Maps captions to parsed actions rather than to texts, so a key may be spelled in any way the
    // parser reads alike. The caption "0" stands for the keypad key, not for the character.
    const std::map<std::string, KeyAction> expected = {
        {"Esc", KeyAction::typeKey(NamedKey::Escape)},
        {"F12", KeyAction::typeKey(NamedKey::F12)},
        {"{", KeyAction::typeCharacter(U'{')},
        {"}", KeyAction::typeCharacter(U'}')},
        {"\\", KeyAction::typeCharacter(U'\\')},
        {",", KeyAction::typeCharacter(U',')},
        {"%", KeyAction::typeCharacter(U'%')},
        {"换行符", KeyAction::typeKey(NamedKey::Enter)},
        {"软Tab缩进", KeyAction::typeKey(NamedKey::Tab)},
        {"Alt+小键盘数字", KeyAction::typeCharacter(U'{')},
        {"回车键", KeyAction::typeKey(NamedKey::Enter)},
        {"回车", KeyAction::typeKey(NamedKey::Enter)},
        {"0", KeyAction::typeKey(NamedKey::Numpad0)},
        {"按住Ctrl", KeyAction::hold(NamedKey::Ctrl)},
        {"放开右窗口", KeyAction::release(NamedKey::RightWin)},
        {"Ctrl+break", KeyAction::typeKey(NamedKey::Pause, automation::kCtrl)},
    };
    std::size_t checked = 0;
    for (const auto& key : softKeyTable) {
        const auto found = expected.find(std::string(key.caption));
        if (found == expected.end()) continue;
        EXPECT_EQ(parseKeys(key.text), std::vector{found->second}) << key.caption;
        // Keys outside the sample are skipped, so a renamed caption would silently go untested.
        // The count prevents that: a caption missing from the table lowers it below the 16
        // expected, and one used twice raises it.
        ++checked;
    }
    EXPECT_EQ(checked, expected.size());
    // The two "+" keys: the symbol and the keypad's.
    std::vector<std::string> plusTexts;
    // Both keys share one caption, so the map above cannot tell them apart. Their texts are
    // collected in table order, which the comparison also fixes.
    for (const auto& key : softKeyTable)
        if (key.caption == "+") plusTexts.emplace_back(key.text);
    EXPECT_EQ(plusTexts, (std::vector<std::string>{"{+}", "{NUMPADADD}"}));
}

TEST(SoftKeyTable, ButtonsLieInsideTheWindowWithoutOverlapping) {
    constexpr int kWidth = 592, kHeight = 271;
    for (std::size_t i = 0; i < softKeyTable.size(); ++i) {
        const auto& a = softKeyTable[i];
        EXPECT_GE(a.left, 0);
        EXPECT_LE(a.left + a.width, kWidth) << a.caption;
        EXPECT_LE(a.top + a.height, kHeight) << a.caption;
        // Starting at i + 1 compares each pair once and no button with itself.
        for (std::size_t j = i + 1; j < softKeyTable.size(); ++j) {
            const auto& b = softKeyTable[j];
            // Two buttons are apart if, on either axis, one ends at or before the start of the
            // other. Shared edges are allowed: a button at left 0 with width 30 is apart from one
            // at left 30.
            const bool apart = a.left + a.width <= b.left || b.left + b.width <= a.left ||
                               a.top + a.height <= b.top || b.top + b.height <= a.top;
            EXPECT_TRUE(apart) << a.caption << " and " << b.caption;
        }
    }
}

}  // namespace
}  // namespace orvoca
