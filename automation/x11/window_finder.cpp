// SPDX-License-Identifier: GPL-3.0-or-later
#include "automation/x11/window_finder.h"

#include <X11/Xatom.h>

#include <algorithm>

#include "automation/utf8_cut.h"
#include "automation/x11/x_properties.h"

namespace orvoca::automation {
namespace {

// A window without a title never matches. The comparison uses the handed-out form, so a title a
// caller got from the library can be passed back in.
bool hasTitle(Display* d, Window w, std::string_view title) {
    const auto found = windowTitle(d, w);
    return found && handedOutTitle(*found) == title;
}

std::optional<Window> firstWithTitle(Display* d, const std::vector<Window>& windows,
                                     std::string_view title) {
    const auto it = std::find_if(windows.begin(), windows.end(),
                                 [&](Window w) { return hasTitle(d, w, title); });
    return it != windows.end() ? std::optional(*it) : std::nullopt;
}

}  // namespace

std::vector<Window> managedWindows(Display* d) {
    const Window root = DefaultRootWindow(d);
    auto stacking = longProperty(d, root, "_NET_CLIENT_LIST_STACKING", XA_WINDOW);
    // The older list is ordered by first mapping, not by stacking, so with this fallback the
    // reversed result starts with the newest window.
    if (stacking.empty()) stacking = longProperty(d, root, "_NET_CLIENT_LIST", XA_WINDOW);
    // Both hints put the topmost or newest window last: a list A, B, C comes back as C, B, A.
    return std::vector<Window>(stacking.rbegin(), stacking.rend());
}

std::optional<Window> findWindowByTitle(Display* d, std::string_view title) {
    if (title.empty()) return std::nullopt;
    std::vector<Window> windows = managedWindows(d);
    // The active window goes first, when the manager lists it.
    if (auto active = activeWindow(d)) {
        // Moves only the active window and keeps the order of the rest: C, B, A with A active
        // becomes A, C, B.
        if (auto it = std::find(windows.begin(), windows.end(), *active); it != windows.end())
            std::rotate(windows.begin(), it, it + 1);
    }
    return firstWithTitle(d, windows, title);
}

std::optional<Window> findHiddenWindowByTitle(Display* d, const std::vector<Window>& hidden,
                                              std::string_view title) {
    // Without this, an untitled window whose title property is empty would match.
    if (title.empty()) return std::nullopt;
    return firstWithTitle(d, std::vector<Window>(hidden.rbegin(), hidden.rend()), title);
}

}  // namespace orvoca::automation
