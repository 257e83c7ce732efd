// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Cutting UTF-8 text to a byte limit without splitting a character.

#include <cstddef>
#include <string_view>

namespace orvoca::control {

// The longest prefix of text of at most limit bytes that ends on a character boundary.
std::string_view cutUtf8(std::string_view text, std::size_t limit);

}  // namespace orvoca::control
