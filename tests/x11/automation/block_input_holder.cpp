// SPDX-License-Identifier: GPL-3.0-or-later
// Blocks input through the automation library (or, with a second argument "keys", holds Ctrl
// and Shift through it), says "ready" on standard output, then waits: "wait" until killed,
// "crash" ends by abort() once standard input closes.

#include <unistd.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "automation/control.h"

int main(int argc, char** argv) {
    const bool crash = argc > 1 && std::strcmp(argv[1], "crash") == 0;
    if (argc > 2 && std::strcmp(argv[2], "keys") == 0) {
        AUTOIT_Send("{CTRLDOWN}{SHIFTDOWN}");
    } else {
        AUTOIT_BlockInput(1);
    }
    std::printf("ready\n");
    std::fflush(stdout);
    char byte;
    while (read(STDIN_FILENO, &byte, 1) > 0) {
    }
    if (crash) std::abort();
    pause();
    return 0;
}
