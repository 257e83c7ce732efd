// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The keysym behind each named key and typed character. Keysyms are the same numbers in X11
// and in xkb (Wayland), so every back end shares this table.

#include <cstdint>

#include "automation/key_syntax.h"

namespace orvoca::automation {

std::uint32_t namedKeySym(NamedKey key);
std::uint32_t characterKeySym(char32_t character);

}  // namespace orvoca::automation
