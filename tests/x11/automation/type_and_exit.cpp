// SPDX-License-Identifier: GPL-3.0-or-later
// Types its argument through the automation library and ends at once, as a script would.

#include "automation/control.h"

int main(int argc, char** argv) {
    if (argc != 2) return 2;
    AUTOIT_Send(argv[1]);
    return 0;
}
