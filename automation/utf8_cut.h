// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Cutting UTF-8 text to a byte limit without splitting a character.

#include <cstddef>
#include <string_view>

namespace orvoca::automation {

// The longest prefix of text of at most limit bytes that ends on a character boundary.
std::string_view cutUtf8(std::string_view text, std::size_t limit);

// Longest window title the library hands out, in bytes, without its zero byte.
inline constexpr std::size_t kTitleBytes = 255;

// A window title as the library hands it out: up to a zero byte inside it, cut to kTitleBytes.
// Titles given back to the window functions are compared in this form, so that a long title
// still finds its window.
std::string_view handedOutTitle(std::string_view title);

}  // namespace orvoca::automation
