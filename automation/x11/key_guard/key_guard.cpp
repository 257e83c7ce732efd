// SPDX-License-Identifier: GPL-3.0-or-later
// orvoca-key-guard DISPLAY: started by the automation library while it holds keys. Standard
// input brings one line per change, the keycodes held now; when it closes (the library let go
// of everything and unloaded, or its process died, crash and kill included) the keys of the
// last line are let go on DISPLAY, so a held modifier never outlives the program.

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <unistd.h>

#include <sstream>
#include <string>

int main(int argc, char** argv) {
    if (argc < 2) return 2;
    std::string pending, held;
    char buffer[256];
    for (ssize_t n; (n = read(STDIN_FILENO, buffer, sizeof buffer)) > 0;) {
        pending.append(buffer, static_cast<std::size_t>(n));
        for (std::size_t end; (end = pending.find('\n')) != std::string::npos;) {
            held = pending.substr(0, end);
            pending.erase(0, end + 1);
        }
    }
    if (held.empty()) return 0;
    Display* d = XOpenDisplay(argv[1]);
    if (d == nullptr) return 1;
    std::istringstream codes(held);
    for (unsigned code = 0; codes >> code;) XTestFakeKeyEvent(d, code, False, CurrentTime);
    XSync(d, False);
    XCloseDisplay(d);
    return 0;
}
