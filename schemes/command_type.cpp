// SPDX-License-Identifier: GPL-3.0-or-later
#include "schemes/command_type.h"

#include "platform/text.h"

namespace orvoca {

CommandTypeInfo commandTypeInfo(CommandType type) {
    for (const auto& info : kCommandTypes) {
        if (info.type == type) return info;
    }
    return {CommandType::Unrecognised, "", "", -1};
}

CommandType commandTypeOf(std::string_view commandText) {
    std::string_view prefix = commandText.substr(0, 4);
    for (const auto& info : kCommandTypes) {
        if (prefix == info.prefix) return info.type;
    }
    return CommandType::Unrecognised;
}

std::string commandBody(std::string_view commandText) {
    // The prefix is four bytes of code page 936; in UTF-8 a Chinese character there takes three,
    // so the cut is made after whole characters rather than at a UTF-8 byte count.
    std::size_t width = 0;
    std::size_t cut = 0;
    while (cut < commandText.size() && width < 4) {
        std::size_t next = cut + 1;
        while (next < commandText.size() &&
               (static_cast<unsigned char>(commandText[next]) & 0xC0) == 0x80)
            ++next;
        width += codePage936Width(commandText.substr(cut, next - cut));
        cut = next;
    }
    return std::string(commandText.substr(cut));
}

}  // namespace orvoca
