// SPDX-License-Identifier: GPL-3.0-or-later
#include "commands/mouse_click.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <string>
#include <system_error>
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

// A coordinate text as the classic numeric conversion reads it: blanks anywhere are passed over
// ("1 2" is 12), then a sign, digits, a fraction and an exponent ("1e2" is 100; "d" as well as
// "e"), up to the first other character; a text that starts with no number counts 0. The value
// is cut toward zero ("12.9" 12, "-0.5" 0) and kept within the range of int.
int mouseCoordinate(std::string_view text) {
    std::string number;  // the numeric part without blanks, in the form from_chars reads
    bool negative = false;
    bool negativeExponent = false;
    enum class Part { Sign, Whole, Fraction, ExponentSign, Exponent } part = Part::Sign;
    std::size_t exponentAt = 0;  // where "e" went into number, to drop it when no digit follows
    for (const char c : text) {
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n') continue;
        if (part == Part::Sign && (c == '-' || c == '+')) {
            negative = c == '-';
            part = Part::Whole;
        } else if (isDigit(c) && part != Part::ExponentSign) {
            if (part == Part::Sign) part = Part::Whole;
            number += c;
        } else if (isDigit(c)) {
            part = Part::Exponent;
            number += c;
        } else if (c == '.' && (part == Part::Sign || part == Part::Whole)) {
            part = Part::Fraction;
            number += c;
        } else if ((c == 'e' || c == 'E' || c == 'd' || c == 'D') &&
                   (part == Part::Whole || part == Part::Fraction) &&
                   number.find_first_of("0123456789") != std::string::npos) {
            part = Part::ExponentSign;
            exponentAt = number.size();
            number += 'e';
        } else if (part == Part::ExponentSign && (c == '-' || c == '+') &&
                   number.size() == exponentAt + 1) {
            negativeExponent = c == '-';
            number += c;
        } else {
            break;
        }
    }
    if (part == Part::ExponentSign) number.resize(exponentAt);  // "2e" and "2e-" are 2
    double value = 0;
    const auto read = std::from_chars(number.data(), number.data() + number.size(), value);
    if (read.ec == std::errc::result_out_of_range) {
        value = negativeExponent ? 0.0 : std::numeric_limits<double>::infinity();
    } else if (read.ec != std::errc()) {
        value = 0;  // no digits at all
    }
    if (negative) value = -value;
    constexpr double kMin = std::numeric_limits<int>::min();
    constexpr double kMax = std::numeric_limits<int>::max();
    return static_cast<int>(std::trunc(std::clamp(value, kMin, kMax)));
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
