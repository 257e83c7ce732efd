// SPDX-License-Identifier: GPL-3.0-or-later
// An automation library that exports AUTOIT_MouseGetPosX and nothing else.
#include "automation/control.h"

extern "C" int AUTOIT_MouseGetPosX(void) {
    return 41;
}
