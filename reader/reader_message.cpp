// SPDX-License-Identifier: GPL-3.0-or-later
#include "reader/reader_message.h"

#include <filesystem>
#include <system_error>

#include "platform/reader_channel.h"
#include "platform/text.h"

namespace orvoca {

// Turns a path that arrives as message bytes or as a start argument into usable text. UTF-8 is
// tested first, because its bytes can often be decoded as code page 936 too.
std::optional<std::string> readerMessagePath(const std::string& bytes) {
    const std::string path = bytes.substr(0, bytes.find('\0'));
    if (path.empty() || path.size() > kReaderChannelMaximumBytes) return std::nullopt;
    if (isValidUtf8(path)) return path;
    return fromCodePage936(path);
}

std::string absoluteFileArgument(const std::string& argumentText) {
    if (argumentText.empty()) return argumentText;
    std::error_code ec;
    const auto absolute = std::filesystem::absolute(argumentText, ec);
    // Without an absolute path from the system, the argument is passed on as it came.
    return ec ? argumentText : absolute.string();
}

}  // namespace orvoca
