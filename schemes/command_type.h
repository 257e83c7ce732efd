// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The seven command kinds, chosen by a command text's first four bytes.

#include <array>
#include <string>
#include <string_view>

namespace orvoca {

enum class CommandType {
    OpenFile,
    BrowseWeb,
    SimulateKeyboard,
    SimulateMouse,
    PasteText,
    BuiltIn,
    Batch,
    Unrecognised
};

struct CommandTypeInfo {
    CommandType type;
    std::string_view prefix;   // "exe_" ...; empty for Unrecognised
    std::string_view caption;  // the editor's type column and tab page name; empty for Unrecognised
    int tabPage;               // the editor's tab page; -1 for Unrecognised
};

// In the dispatcher's order of testing: exe_, web_, key_, mou_, com_, txt_, bat_.
inline constexpr std::array<CommandTypeInfo, 7> kCommandTypes{{
    {CommandType::OpenFile, "exe_", "打开文件", 0},
    {CommandType::BrowseWeb, "web_", "浏览网页", 1},
    {CommandType::SimulateKeyboard, "key_", "模拟键盘", 2},
    {CommandType::SimulateMouse, "mou_", "模拟鼠标", 3},
    {CommandType::BuiltIn, "com_", "内置命令", 5},
    {CommandType::PasteText, "txt_", "粘贴文字", 4},
    {CommandType::Batch, "bat_", "批处理", 6},
}};

CommandTypeInfo commandTypeInfo(CommandType type);
// Exact, case-sensitive comparison of the first four bytes; Unrecognised when none matches.
CommandType commandTypeOf(std::string_view commandText);
// Everything after the first four code page 936 bytes, in whole characters: a character that
// straddles the fourth byte goes with the prefix. Empty for a text that short.
std::string commandBody(std::string_view commandText);

}  // namespace orvoca
