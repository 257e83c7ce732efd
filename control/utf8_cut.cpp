#include "control/utf8_cut.h"

namespace orvoca::control {

std::string_view cutUtf8(std::string_view text, std::size_t limit) {
    if (text.size() <= limit) return text;
    std::size_t end = limit;
    // Step back over continuation bytes (10xxxxxx) so the cut falls before a lead byte; a
    // character has at most three of them, more means broken text that is cut where it stands.
    auto continuation = [&](std::size_t i) {
        return (static_cast<unsigned char>(text[i]) & 0xC0) == 0x80;
    };
    while (end > 0 && end + 3 > limit && continuation(end)) --end;
    if (continuation(end)) end = limit;
    return text.substr(0, end);
}

}  // namespace orvoca::control
