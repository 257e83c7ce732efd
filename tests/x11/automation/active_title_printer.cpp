// SPDX-License-Identifier: GPL-3.0-or-later
// Prints the active window's title as the automation library gives it: the first call of a
// fresh process, so the library chooses its back end for it.

#include <cstdio>

#include "automation/control.h"

int main() {
    char title[256];
    AUTOIT_WinGetActiveTitle(title);
    std::printf("%s\n", title);
    return 0;
}
