// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// X11 through XTest for keys and clicks, XInput 2 for the input block and the window manager
// hints (EWMH) for windows; on a Wayland session it reaches XWayland's windows only.

#include <memory>

#include "automation/backend.h"

namespace orvoca::automation {

std::unique_ptr<Backend> makeX11Backend();

}  // namespace orvoca::automation
