// SPDX-License-Identifier: GPL-3.0-or-later
#include "control/x11/window_finder.h"

#include <X11/Xatom.h>

#include "control/x11/x_properties.h"

namespace orvoca::control {
namespace {

bool hasTitle(Display* d, Window w, std::string_view title) {
    const auto found = windowTitle(d, w);
    return found && *found == title;
}

std::vector<Window> children(Display* d, Window w) {
    Window root = None, parent = None;
    Window* list = nullptr;
    unsigned int count = 0;
    if (XQueryTree(d, w, &root, &parent, &list, &count) == 0) return {};
    std::vector<Window> result(list, list + count);
    if (list != nullptr) XFree(list);
    return result;
}

// Frames of reparenting window managers put the client a level or two below the root.
std::optional<Window> searchTree(Display* d, Window w, std::string_view title, int depth) {
    for (Window child : children(d, w)) {
        if (hasTitle(d, child, title)) return child;
        if (depth > 1) {
            if (auto found = searchTree(d, child, title, depth - 1)) return found;
        }
    }
    return std::nullopt;
}

}  // namespace

std::vector<Window> managedWindows(Display* d) {
    const Window root = DefaultRootWindow(d);
    auto stacking = longProperty(d, root, "_NET_CLIENT_LIST_STACKING", XA_WINDOW);
    // This list is in mapping order, not stacking order, so after the reversal the most recently
    // mapped window comes first.
    if (stacking.empty()) stacking = longProperty(d, root, "_NET_CLIENT_LIST", XA_WINDOW);
    // The stacking list runs from bottom to top, hence the reversal. With neither property set the
    // result is empty.
    return std::vector<Window>(stacking.rbegin(), stacking.rend());
}

std::optional<Window> findWindowByTitle(Display* d, std::string_view title) {
    if (auto active = activeWindow(d); active && hasTitle(d, *active, title)) return active;
    for (Window w : managedWindows(d))
        if (hasTitle(d, w, title)) return w;
    return searchTree(d, DefaultRootWindow(d), title, 3);
}

}  // namespace orvoca::control
