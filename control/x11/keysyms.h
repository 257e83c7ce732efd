// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The keysym behind each named key and typed character.

#include <X11/X.h>

#include "control/key_syntax.h"

namespace orvoca::control {

KeySym namedKeySym(NamedKey key);
KeySym characterKeySym(char32_t character);

}  // namespace orvoca::control
