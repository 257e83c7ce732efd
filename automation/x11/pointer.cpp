// SPDX-License-Identifier: GPL-3.0-or-later
#include "automation/x11/pointer.h"

#include <X11/Xatom.h>
#include <X11/extensions/XTest.h>

#include "automation/x11/x_properties.h"

namespace orvoca::automation {
namespace {

// The topmost ancestor below the root: a reparenting window manager's frame.
Window outermost(Display* d, Window w) {
    const Window root = DefaultRootWindow(d);
    // Each pass climbs one parent, and the bound of 16 keeps the number of server round trips
    // limited.
    for (int depth = 0; depth < 16; ++depth) {
        Window rootReturn = None, parent = None;
        Window* list = nullptr;
        unsigned int count = 0;
        if (XQueryTree(d, w, &rootReturn, &parent, &list, &count) == 0) return w;
        // The child list is allocated by Xlib even though only the parent is wanted, so it is
        // freed on each pass.
        if (list != nullptr) XFree(list);
        if (parent == root || parent == None) return w;
        w = parent;
    }
    return w;
}

Point rootPosition(Display* d, Window w) {
    Point p;
    Window child = None;
    if (XTranslateCoordinates(d, w, DefaultRootWindow(d), 0, 0, &p.x, &p.y, &child) == 0) return {};
    return p;
}

// The active window's outer top-left corner on the screen; the screen's corner without one.
Point origin(Display* d) {
    const auto active = activeWindow(d);
    if (!active) return {};
    const auto extents = longProperty(d, *active, "_NET_FRAME_EXTENTS", XA_CARDINAL);
    // The four values are the frame's left, right, top and bottom widths, hence indices 0 and 2
    // below. A client at (105, 130) with extents 5, 5, 30, 5 gives the corner (100, 100).
    if (extents.size() == 4) {
        const Point client = rootPosition(d, *active);
        return {client.x - static_cast<int>(extents[0]), client.y - static_cast<int>(extents[2])};
    }
    // Without usable extents the frame is found by walking up the window tree instead.
    return rootPosition(d, outermost(d, *active));
}

}  // namespace

Point pointerPosition(Display* d) {
    Window root = None, child = None;
    int rootX = 0, rootY = 0, windowX = 0, windowY = 0;
    unsigned int mask = 0;
    // False means the pointer is on another screen than this root, so there is no position to
    // convert.
    if (XQueryPointer(d, DefaultRootWindow(d), &root, &child, &rootX, &rootY, &windowX, &windowY,
                      &mask) == False) {
        return {};
    }
    const Point corner = origin(d);
    return {rootX - corner.x, rootY - corner.y};
}

// Adds the same corner that pointerPosition subtracts, so a position read there can be passed back
// here while the active window stays put.
void clickAt(Display* d, Point position, unsigned int button) {
    const Point corner = origin(d);
    // Screen -1 stands for the screen the pointer is on.
    XTestFakeMotionEvent(d, -1, corner.x + position.x, corner.y + position.y, CurrentTime);
    XTestFakeButtonEvent(d, button, True, CurrentTime);
    XTestFakeButtonEvent(d, button, False, CurrentTime);
}

}  // namespace orvoca::automation
