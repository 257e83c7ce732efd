// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The pointer on an X server, moved and clicked through XTest as a user's mouse would be.

#include <memory>

#include "platform/pointer_input.h"

namespace orvoca {

// Connects to the display of $DISPLAY; nothing when it cannot be reached or lacks XTest.
std::unique_ptr<PointerInput> connectX11PointerInput();

}  // namespace orvoca
