// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// 附加功能 → 用户管理: the recognizer's settings (microphone, models, strictness). Running
// control stops first, when the user agrees.

#include "windows/window_services.h"

namespace orvoca {

void manageUsers(const WindowServices& services);

}  // namespace orvoca
