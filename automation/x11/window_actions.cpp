// SPDX-License-Identifier: GPL-3.0-or-later
#include "automation/x11/window_actions.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>

#include <algorithm>

#include "automation/x11/window_finder.h"
#include "automation/x11/x_properties.h"

namespace orvoca::automation {
namespace {

constexpr long kStateAdd = 1;
constexpr long kSourcePager = 2;  // the request comes from a tool acting for the user

bool isManaged(Display* d, Window w) {
    const auto state = wmState(d, w);
    return state && *state != WithdrawnState;
}

bool isNormalWindow(Display* d, Window w) {
    const auto types = longProperty(d, w, "_NET_WM_WINDOW_TYPE", XA_ATOM);
    if (types.empty()) {
        // Untyped windows count as normal unless they belong to another (a dialog).
        Window owner = None;
        return XGetTransientForHint(d, w, &owner) == 0;
    }
    return types[0] == atom(d, "_NET_WM_WINDOW_TYPE_NORMAL");
}

bool acceptsDeleteRequest(Display* d, Window w) {
    Atom* protocols = nullptr;
    int count = 0;
    if (XGetWMProtocols(d, w, &protocols, &count) == 0) return false;
    const Atom wanted = atom(d, "WM_DELETE_WINDOW");
    const bool found = std::find(protocols, protocols + count, wanted) != protocols + count;
    XFree(protocols);
    return found;
}

}  // namespace

void maximizeWindow(Display* d, Window w) {
    const Atom vertical = atom(d, "_NET_WM_STATE_MAXIMIZED_VERT");
    const Atom horizontal = atom(d, "_NET_WM_STATE_MAXIMIZED_HORZ");
    if (isManaged(d, w)) {
        sendToRoot(
            d, w, "_NET_WM_STATE",
            {kStateAdd, static_cast<long>(vertical), static_cast<long>(horizontal), kSourcePager});
    } else {
        // A window the manager does not hold yet carries its wished state into the mapping.
        const unsigned long states[] = {vertical, horizontal};
        XChangeProperty(d, w, atom(d, "_NET_WM_STATE"), XA_ATOM, 32, PropModeAppend,
                        reinterpret_cast<const unsigned char*>(states), 2);
    }
    // Mapping brings a minimised or hidden window back.
    XMapRaised(d, w);
}

void minimizeWindow(Display* d, Window w) {
    XIconifyWindow(d, w, DefaultScreen(d));
}

void closeWindow(Display* d, Window w) {
    if (windowManagerSupports(d, "_NET_CLOSE_WINDOW")) {
        sendToRoot(d, w, "_NET_CLOSE_WINDOW", {CurrentTime, kSourcePager});
    } else if (acceptsDeleteRequest(d, w)) {
        XEvent event{};
        event.xclient.type = ClientMessage;
        event.xclient.window = w;
        event.xclient.message_type = atom(d, "WM_PROTOCOLS");
        event.xclient.format = 32;
        event.xclient.data.l[0] = static_cast<long>(atom(d, "WM_DELETE_WINDOW"));
        event.xclient.data.l[1] = CurrentTime;
        XSendEvent(d, w, False, NoEventMask, &event);
    }
}

void hideWindow(Display* d, Window w) {
    XWithdrawWindow(d, w, DefaultScreen(d));
}

void showWindow(Display* d, Window w) {
    // A minimised window stays minimised; only a hidden one is mapped again.
    const auto state = wmState(d, w);
    if (state && *state == IconicState) return;
    XMapWindow(d, w);
}

void minimizeAllWindows(Display* d) {
    for (Window w : managedWindows(d))
        if (isNormalWindow(d, w)) minimizeWindow(d, w);
}

}  // namespace orvoca::automation
