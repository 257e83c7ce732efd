// SPDX-License-Identifier: GPL-3.0-or-later
// orvoca-key-guard DISPLAY: started by the automation library while it holds keys. Standard
// input brings one line per change, the keycodes held now; when it closes (the library let go
// of everything and unloaded, or its process died, crash and kill included) the keys of the
// last line are let go on DISPLAY, so a held modifier never outlives the program.

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <unistd.h>

#include <vector>

#include "automation/held_keys_line.h"

int main(int argc, char** argv) {
    if (argc < 2) return 2;
    const std::vector<unsigned> held = orvoca::automation::lastHeldKeys(STDIN_FILENO);
    if (held.empty()) return 0;
    Display* d = XOpenDisplay(argv[1]);
    if (d == nullptr) return 1;
    for (unsigned code : held) XTestFakeKeyEvent(d, code, False, CurrentTime);
    XSync(d, False);
    XCloseDisplay(d);
    return 0;
}
