// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/entry_fields.h"

#include <vector>

namespace orvoca {
namespace {

// Turns input fields into a command text and a command text back into fields, without touching
// widgets or files. commandTextOf() puts the kind's prefix before its field, and prefixed() gives
// nothing for an empty one; fieldsOf() finds the kind from the text and hands the body to the
// matching field. The two must stay inverse, because the scheme editor compares a rebuilt text
// with the loaded one to detect a change.
std::optional<std::string> prefixed(CommandType type, const std::string& value) {
    if (value.empty()) return std::nullopt;
    return std::string(commandTypeInfo(type).prefix) + value;
}

// Yields one part more than there are commas, empty ones included: "l,10,20" gives "l", "10" and
// "20", and an empty text gives one empty part. fieldsOf() relies on that when it reads parts[0]
// without a check.
std::vector<std::string> splitAtCommas(const std::string& text) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (std::size_t comma; (comma = text.find(',', start)) != std::string::npos;
         start = comma + 1) {
        parts.push_back(text.substr(start, comma - start));
    }
    parts.push_back(text.substr(start));
    return parts;
}

}  // namespace

std::string coordinateOrSpace(std::string coordinate) {
    return coordinate.empty() ? std::string(" ") : coordinate;
}

std::optional<std::string> commandTextOf(CommandType type, const EntryFields& fields) {
    switch (type) {
        case CommandType::OpenFile:
            return prefixed(type, fields.file);
        case CommandType::BrowseWeb:
            return prefixed(type, fields.web);
        case CommandType::SimulateKeyboard:
            return prefixed(type, fields.keys);
        case CommandType::SimulateMouse:
            if (!fields.leftButton && !fields.rightButton) return std::nullopt;
            // The button letter and commas keep this value from being empty, so empty coordinates
            // are not refused here.
            return prefixed(
                type, std::string(fields.leftButton ? "l," : "r,") + fields.x + "," + fields.y);
        case CommandType::PasteText:
            return prefixed(type, fields.paste);
        case CommandType::BuiltIn:
            return prefixed(type, fields.builtIn);
        case CommandType::Batch:
            return prefixed(type, fields.batchName);
        case CommandType::Unrecognised:
            break;
    }
    return std::nullopt;
}

std::string emptyCommandMessage(CommandType type) {
    switch (type) {
        case CommandType::OpenFile:
            return "执行命令为空：请输入要打开的文件或程序。";
        case CommandType::BrowseWeb:
            return "执行命令为空：请输入要打开的网页地址。";
        case CommandType::SimulateKeyboard:
            return "执行命令为空：请输入要模拟的按键。";
        case CommandType::SimulateMouse:
            return "请选择要模拟的鼠标按键：左键或右键。";
        case CommandType::PasteText:
            return "执行命令为空：请输入要粘贴的文字。";
        case CommandType::BuiltIn:
            return "执行命令为空：请从列表中选择一条内置命令。";
        case CommandType::Batch:
            return "批处理文件名为空，请输入批处理文件名。";
        case CommandType::Unrecognised:
            break;
    }
    return "执行命令为空，请先输入要执行的命令。";
}

EntryFields fieldsOf(std::string_view commandText) {
    EntryFields fields;
    const std::string body = commandBody(commandText);
    switch (commandTypeOf(commandText)) {
        case CommandType::OpenFile:
            fields.file = body;
            break;
        case CommandType::BrowseWeb:
            fields.web = body;
            break;
        case CommandType::SimulateKeyboard:
            fields.keys = body;
            break;
        case CommandType::SimulateMouse: {
            const auto parts = splitAtCommas(body);
            fields.leftButton = parts[0] == "l";
            fields.rightButton = parts[0] == "r";
            if (parts.size() > 1) fields.x = parts[1];
            if (parts.size() > 2) fields.y = parts[2];
            break;
        }
        case CommandType::PasteText:
            fields.paste = body;
            break;
        case CommandType::BuiltIn:
            fields.builtIn = body;
            break;
        case CommandType::Batch:
            fields.batchName = body;
            break;
        case CommandType::Unrecognised:
            break;
    }
    return fields;
}

}  // namespace orvoca
