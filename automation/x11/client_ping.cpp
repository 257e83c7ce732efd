// SPDX-License-Identifier: GPL-3.0-or-later
#include "automation/x11/client_ping.h"

#include <X11/Xutil.h>
#include <poll.h>

#include <optional>

#include "automation/x11/x_connection.h"
#include "automation/x11/x_properties.h"

namespace orvoca::automation {
namespace {

bool takesPings(Display* d, Window w) {
    Atom* protocols = nullptr;
    int count = 0;
    if (XGetWMProtocols(d, w, &protocols, &count) == 0) return false;
    const Atom ping = atom(d, "_NET_WM_PING");
    bool found = false;
    for (int i = 0; i < count; ++i) found = found || protocols[i] == ping;
    XFree(protocols);
    return found;
}

// The window with the focus or the nearest window above it that takes pings: the top-level
// window of the focused client, below the window manager's frame.
std::optional<Window> pingableFocus(Display* d) {
    Window focus = None;
    int revert = 0;
    XGetInputFocus(d, &focus, &revert);
    const Window root = DefaultRootWindow(d);
    for (Window w = focus; w != None && w != PointerRoot && w != root;) {
        if (takesPings(d, w)) return w;
        Window rootReturn = None, parent = None;
        Window* children = nullptr;
        unsigned count = 0;
        if (XQueryTree(d, w, &rootReturn, &parent, &children, &count) == 0) break;
        if (children != nullptr) XFree(children);
        w = parent;
    }
    return std::nullopt;
}

bool isAnswer(const XEvent& event, Atom protocols, Atom ping, long token, Window w) {
    return event.type == ClientMessage && event.xclient.message_type == protocols &&
           event.xclient.format == 32 && static_cast<Atom>(event.xclient.data.l[0]) == ping &&
           event.xclient.data.l[1] == token && static_cast<Window>(event.xclient.data.l[2]) == w;
}

}  // namespace

KeyEventsHandled pingFocusedClient(Display* d, std::chrono::milliseconds limit) {
    const auto window = pingableFocus(d);
    if (!window || connectionBroken()) return KeyEventsHandled::NotKnown;
    const Window root = DefaultRootWindow(d);
    const Atom protocols = atom(d, "WM_PROTOCOLS");
    const Atom ping = atom(d, "_NET_WM_PING");
    // The answer goes to the root window for those who watch its children; we watch while we
    // wait, on top of what this connection selected there before.
    XWindowAttributes attributes{};
    if (XGetWindowAttributes(d, root, &attributes) == 0) return KeyEventsHandled::NotKnown;
    XSelectInput(d, root, attributes.your_event_mask | SubstructureNotifyMask);
    // The token tells our answer from those to the window manager's own pings.
    static long counter = 0;
    const long token = 0x4F52'0000L + (++counter & 0xFFFF);
    XEvent message{};
    message.xclient.type = ClientMessage;
    message.xclient.window = *window;
    message.xclient.message_type = protocols;
    message.xclient.format = 32;
    message.xclient.data.l[0] = static_cast<long>(ping);
    message.xclient.data.l[1] = token;
    message.xclient.data.l[2] = static_cast<long>(*window);
    XSendEvent(d, *window, False, NoEventMask, &message);
    XFlush(d);

    bool answered = false;
    const auto deadline = Clock::now() + limit;
    while (!answered && !connectionBroken()) {
        XEvent event;
        if (XPending(d) > 0) {
            XNextEvent(d, &event);  // anything else is of no interest here
            answered = isAnswer(event, protocols, ping, token, *window);
            continue;
        }
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() <= 0) break;
        pollfd p{ConnectionNumber(d), POLLIN, 0};
        poll(&p, 1, static_cast<int>(left.count()) + 1);
    }
    XSelectInput(d, root, attributes.your_event_mask);
    return answered ? KeyEventsHandled::Yes : KeyEventsHandled::NotKnown;
}

}  // namespace orvoca::automation
