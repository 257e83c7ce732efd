// SPDX-License-Identifier: GPL-3.0-or-later
#include "automation/utf8_cut.h"

namespace orvoca::automation {

std::string_view cutUtf8(std::string_view text, std::size_t limit) {
    if (text.size() <= limit) return text;
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const auto continuation = [&](std::size_t i) { return (byte(i) & 0xC0) == 0x80; };
    // The start of the character the limit falls into: at most three continuation bytes back.
    std::size_t start = limit;
    while (start > 0 && limit - start < 3 && continuation(start)) --start;
    const unsigned char lead = byte(start);
    const std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
    // Cut before that character; text that is no UTF-8 there is cut at the limit.
    const bool splitsCharacter = length > 1 && start < limit && start + length > limit;
    return text.substr(0, splitsCharacter ? start : limit);
}

std::string_view handedOutTitle(std::string_view title) {
    return cutUtf8(title.substr(0, title.find('\0')), kTitleBytes);
}

}  // namespace orvoca::automation
