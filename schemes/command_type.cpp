#include "schemes/command_type.h"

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
    return commandText.size() > 4 ? std::string(commandText.substr(4)) : std::string();
}

}  // namespace orvoca
