// SPDX-License-Identifier: GPL-3.0-or-later
// A test client window: records on standard output, one line each, what it receives.
//   ready <window>           mapped, with its title set
//   press <keysym> / release <keysym>
//   char <hex code point>    the character a key press types (none while Ctrl, Alt or a
//                            Windows key is down)
//   button <n> <x> <y> <m>   a button press at window coordinates, with the modifier mask m
//   close-request            the window manager asked the window to close
// A second argument, milliseconds, makes the client busy for that long before the first key
// event after a keyboard mapping change: Xlib looks the new map up only when that key is handled.
// The client answers the window manager's ping (_NET_WM_PING) in turn, as toolkits do, unless a
// third argument "noping" says it takes none, as plain Xlib and Xt programs (xterm) do.

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// The character a keysym types, or 0; what toolkits do with the keysym of a key press.
unsigned long characterOf(KeySym keysym) {
    if ((keysym >= 0x20 && keysym <= 0x7E) || (keysym >= 0xA0 && keysym <= 0xFF)) return keysym;
    if ((keysym & 0xFF000000UL) == 0x01000000UL) return keysym & 0x00FFFFFFUL;
    if (keysym >= XK_KP_0 && keysym <= XK_KP_9) return '0' + (keysym - XK_KP_0);
    switch (keysym) {
        case XK_Return:
        case XK_KP_Enter:
            return '\n';
        case XK_Tab:
            return '\t';
        case XK_KP_Add:
            return '+';
        case XK_KP_Subtract:
            return '-';
        case XK_KP_Multiply:
            return '*';
        case XK_KP_Divide:
            return '/';
        case XK_KP_Decimal:
            return '.';
        default:
            return 0;
    }
}

const char* nameOf(KeySym keysym) {
    const char* name = XKeysymToString(keysym);
    return name != nullptr ? name : "NoSymbol";
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return 2;
    const long mappingDelay = argc > 2 ? std::atol(argv[2]) : 0;
    const bool answersPings = !(argc > 3 && std::strcmp(argv[3], "noping") == 0);
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    Display* d = XOpenDisplay(nullptr);
    if (d == nullptr) return 1;
    const Window w = XCreateSimpleWindow(d, DefaultRootWindow(d), 100, 100, 400, 300, 0, 0,
                                         WhitePixel(d, DefaultScreen(d)));
    const Atom utf8 = XInternAtom(d, "UTF8_STRING", False);
    const auto* title = reinterpret_cast<const unsigned char*>(argv[1]);
    const int length = static_cast<int>(std::strlen(argv[1]));
    XChangeProperty(d, w, XInternAtom(d, "_NET_WM_NAME", False), utf8, 8, PropModeReplace, title,
                    length);
    XChangeProperty(d, w, XA_WM_NAME, utf8, 8, PropModeReplace, title, length);
    Atom deleteWindow = XInternAtom(d, "WM_DELETE_WINDOW", False);
    const Atom ping = XInternAtom(d, "_NET_WM_PING", False);
    Atom protocols[] = {deleteWindow, ping};
    XSetWMProtocols(d, w, protocols, answersPings ? 2 : 1);
    XSelectInput(d, w, KeyPressMask | KeyReleaseMask | ButtonPressMask | StructureNotifyMask);
    XMapWindow(d, w);
    bool ready = false;
    bool busy = false;
    XMappingEvent mapping{};
    for (;;) {
        XEvent event;
        XNextEvent(d, &event);
        switch (event.type) {
            case MapNotify:
                if (!ready) std::printf("ready %lu\n", w);
                ready = true;
                break;
            case MappingNotify:
                if (mappingDelay == 0) {
                    XRefreshKeyboardMapping(&event.xmapping);
                } else {
                    mapping = event.xmapping;
                    busy = true;
                }
                break;
            case KeyPress:
            case KeyRelease: {
                if (busy) {
                    usleep(static_cast<useconds_t>(mappingDelay) * 1000);
                    XRefreshKeyboardMapping(&mapping);
                    busy = false;
                }
                KeySym keysym = NoSymbol;
                char buffer[16];
                XLookupString(&event.xkey, buffer, sizeof buffer, &keysym, nullptr);
                const bool press = event.type == KeyPress;
                std::printf("%s %s\n", press ? "press" : "release", nameOf(keysym));
                const bool command = (event.xkey.state & (ControlMask | Mod1Mask | Mod4Mask)) != 0;
                if (press && !command) {
                    if (unsigned long c = characterOf(keysym)) std::printf("char %lx\n", c);
                }
                break;
            }
            case ButtonPress:
                std::printf("button %u %d %d %u\n", event.xbutton.button, event.xbutton.x,
                            event.xbutton.y, event.xbutton.state & 0xFF);
                break;
            case ClientMessage:
                if (static_cast<Atom>(event.xclient.data.l[0]) == deleteWindow)
                    std::printf("close-request\n");
                if (answersPings && static_cast<Atom>(event.xclient.data.l[0]) == ping) {
                    XEvent answer = event;
                    answer.xclient.window = DefaultRootWindow(d);
                    XSendEvent(d, answer.xclient.window, False,
                               SubstructureNotifyMask | SubstructureRedirectMask, &answer);
                    XFlush(d);
                }
                break;
            default:
                break;
        }
    }
}
