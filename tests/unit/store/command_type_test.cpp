// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "schemes/command_type.h"

namespace orvoca {
namespace {

// Feeds literal commands to commandTypeOf and commandBody, then compares the table behind
// commandTypeInfo with the same prefixes. The type comes from the first four code page 936 bytes
// and the body is what follows, so "mou_r,300,200" gives SimulateMouse and "r,300,200". An unknown
// prefix still yields a body, and a command of four bytes or fewer yields an empty one.
TEST(CommandType, PrefixDecidesTypeAndTheRestIsTheBody) {
    struct Case {
        const char* command;
        CommandType type;
        const char* body;
    } const cases[] = {
        {"exe_/usr/bin/gedit", CommandType::OpenFile, "/usr/bin/gedit"},
        {"web_https://example.org/", CommandType::BrowseWeb, "https://example.org/"},
        {"key_^c", CommandType::SimulateKeyboard, "^c"},
        {"mou_r,300,200", CommandType::SimulateMouse, "r,300,200"},
        {"mou_l, , ", CommandType::SimulateMouse, "l, , "},
        {"txt_你好", CommandType::PasteText, "你好"},
        {"com_我的电脑", CommandType::BuiltIn, "我的电脑"},
        {"bat_整理桌面", CommandType::Batch, "整理桌面"},
        {"com_", CommandType::BuiltIn, ""},
        {"abc_hello", CommandType::Unrecognised, "hello"},  // listed with its body all the same
        {"EXE_x", CommandType::Unrecognised, "x"},          // prefixes are case-sensitive
        {" exe_x", CommandType::Unrecognised, "_x"},        // and never trimmed
        {"exe", CommandType::Unrecognised, ""},
        {"", CommandType::Unrecognised, ""},
        // The prefix is four code page 936 bytes, cut in whole characters.
        {"我的电脑", CommandType::Unrecognised, "电脑"},
        {"ab我c", CommandType::Unrecognised, "c"},
        {"abc我d", CommandType::Unrecognised, "d"},  // straddles the fourth byte
        {"😀x", CommandType::Unrecognised, "x"},
    };
    // In "abc我d" the letters leave one byte of the prefix free; 我 needs two and goes to the prefix
    // whole, so the body is "d". The emoji has to count for at least four bytes, or x would be
    // drawn into the prefix as well.
    for (const auto& c : cases) {
        EXPECT_EQ(commandTypeOf(c.command), c.type) << c.command;
        EXPECT_EQ(commandBody(c.command), c.body) << c.command;
    }
}

TEST(CommandType, CaptionsAndTabPages) {
    struct Case {
        CommandType type;
        const char* prefix;
        const char* caption;
        int tabPage;
    } const cases[] = {
        {CommandType::OpenFile, "exe_", "打开文件", 0},
        {CommandType::BrowseWeb, "web_", "浏览网页", 1},
        {CommandType::SimulateKeyboard, "key_", "模拟键盘", 2},
        {CommandType::SimulateMouse, "mou_", "模拟鼠标", 3},
        {CommandType::PasteText, "txt_", "粘贴文字", 4},
        {CommandType::BuiltIn, "com_", "内置命令", 5},
        {CommandType::Batch, "bat_", "批处理", 6},
        {CommandType::Unrecognised, "", "", -1},
    };
    for (const auto& c : cases) {
        const CommandTypeInfo info = commandTypeInfo(c.type);
        EXPECT_EQ(info.type, c.type);
        EXPECT_EQ(info.prefix, c.prefix);
        EXPECT_EQ(info.caption, c.caption);
        EXPECT_EQ(info.tabPage, c.tabPage);
        if (c.type != CommandType::Unrecognised) {
            // A bare prefix must lead back to its own type, which ties the two lookups together.
            // Unrecognised has no prefix to try, and the test above covers the empty command.
            EXPECT_EQ(commandTypeOf(c.prefix), c.type);
        }
    }
}

}  // namespace
}  // namespace orvoca
