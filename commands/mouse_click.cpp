// SPDX-License-Identifier: GPL-3.0-or-later
#include "commands/mouse_click.h"

#include <algorithm>
#include <limits>
#include <vector>

namespace orvoca {
namespace {

std::vector<std::string_view> splitAtCommas(std::string_view body) {
    std::vector<std::string_view> fields;
    for (;;) {
        std::size_t comma = body.find(',');
        fields.push_back(body.substr(0, comma));
        if (comma == std::string_view::npos) return fields;
        body.remove_prefix(comma + 1);
    }
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// The editors store an empty coordinate as one space: the cursor's position on that axis.
constexpr std::string_view kCurrentPosition = " ";

// A coordinate text's leading decimal number cut toward zero ("12.9" 12, "-0.5" 0), kept within
// the range of int; a text that starts with no number counts 0.
int mouseCoordinate(std::string_view text) {
    std::size_t i = text.find_first_not_of(" \t");
    if (i == std::string_view::npos) return 0;
    bool negative = false;
    if (text[i] == '-' || text[i] == '+') negative = text[i++] == '-';
    // Only the whole part counts, which cuts toward zero; the fraction need not be read.
    constexpr long long kLimit = std::numeric_limits<int>::max();
    long long magnitude = 0;
    for (; i < text.size() && isDigit(text[i]); ++i) {
        magnitude = magnitude * 10 + (text[i] - '0');
        if (magnitude > kLimit) magnitude = kLimit + 1;  // no overflow; clamped below
    }
    const long long value = negative ? -magnitude : magnitude;
    return static_cast<int>(std::clamp<long long>(value, std::numeric_limits<int>::min(), kLimit));
}

}  // namespace

void clickMouse(std::string_view body, const AutomationBinding& automation) {
    const std::vector<std::string_view> fields = splitAtCommas(body);
    if (fields.size() < 3) return;
    const int x =
        fields[1] == kCurrentPosition ? automation.mouseGetPosX() : mouseCoordinate(fields[1]);
    const int y =
        fields[2] == kCurrentPosition ? automation.mouseGetPosY() : mouseCoordinate(fields[2]);
    if (fields[0] == "l") {
        automation.leftClick(x, y);
    } else if (fields[0] == "r") {
        automation.rightClick(x, y);
    }
}

}  // namespace orvoca
