// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <string>

#include "automation/utf8_cut.h"

namespace orvoca::automation {
namespace {

TEST(CutUtf8, NeverSplitsACharacter) {
    const struct {
        std::string text;
        std::size_t limit;
        std::string cut;
    } cases[] = {
        {"", 5, ""},
        {"abc", 3, "abc"},
        {"abcd", 3, "abc"},
        {"ab中", 4, "ab"},  // 中 is three bytes
        {"ab中", 5, "ab中"},
        {"a中文", 4, "a中"},
        {"😀", 3, ""},  // four bytes
        {"a😀b", 5, "a😀"},
        {"é", 1, ""},
        {"ab\x80\x80\x80\x80\x80", 4, "ab\x80\x80"},  // broken text is cut where it stands
    };
    for (const auto& c : cases)
        EXPECT_EQ(cutUtf8(c.text, c.limit), c.cut) << c.text << " " << c.limit;
}

}  // namespace
}  // namespace orvoca::automation
