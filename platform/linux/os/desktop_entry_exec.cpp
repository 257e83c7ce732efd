// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/linux/os/desktop_entry_exec.h"

namespace orvoca {
namespace {

// One argument inside double quotes, with the characters that are special there escaped;
// a literal % is doubled, since Exec reads %x as field codes.
std::string quotedArgument(const std::string& argument) {
    std::string quoted = "\"";
    for (const char c : argument) {
        if (c == '"' || c == '`' || c == '$' || c == '\\') quoted += '\\';
        if (c == '%') quoted += '%';
        quoted += c;
    }
    return quoted + "\"";
}

// The string-type escapes of a desktop entry value.
std::string escapedValue(const std::string& value) {
    std::string escaped;
    for (const char c : value) {
        switch (c) {
            case '\\':
                escaped += "\\\\";
                break;
            case '\n':
                escaped += "\\n";
                break;
            case '\t':
                escaped += "\\t";
                break;
            case '\r':
                escaped += "\\r";
                break;
            default:
                escaped += c;
        }
    }
    return escaped;
}

}  // namespace

std::string desktopEntryExec(const std::filesystem::path& program, std::string_view after) {
    return escapedValue(quotedArgument(program.string()) + std::string(after));
}

}  // namespace orvoca
