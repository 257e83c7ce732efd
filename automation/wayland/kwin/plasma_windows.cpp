// SPDX-License-Identifier: GPL-3.0-or-later
#include "automation/wayland/kwin/plasma_windows.h"

#include <algorithm>

#include "automation/utf8_cut.h"
#include "plasma-window-management-client-protocol.h"

namespace orvoca::automation {
namespace {

// Mirrors KWin's window list from protocol events and answers lookups from it. A window event
// leads to added(), which makes an entry and attaches the window listener; that listener writes
// title, state and geometry into the entry windowOf() finds by its handle. active() and byTitle()
// pass over an entry until initial_state has marked it ready. An unmapped event leads to
// removed(), which frees the entry, so a pointer from a lookup holds only until events are next
// dispatched. Nothing is locked: dispatching and lookups belong on one thread.
PlasmaWindow* windowOf(void* data, org_kde_plasma_window* handle) {
    return static_cast<PlasmaWindows*>(data)->find(handle);
}

// Events of no interest still get an empty function, because libwayland aborts the process when an
// event arrives whose listener entry is null.
const org_kde_plasma_window_listener kWindowListener = {
    .title_changed =
        [](void* data, org_kde_plasma_window* h, const char* title) {
            if (auto* w = windowOf(data, h)) w->title = title;
        },
    .app_id_changed =
        [](void* data, org_kde_plasma_window* h, const char* appId) {
            if (auto* w = windowOf(data, h)) w->appId = appId;
        },
    .state_changed =
        [](void* data, org_kde_plasma_window* h, std::uint32_t state) {
            if (auto* w = windowOf(data, h)) w->state = state;
        },
    .virtual_desktop_changed = [](void*, org_kde_plasma_window*, std::int32_t) {},
    .themed_icon_name_changed = [](void*, org_kde_plasma_window*, const char*) {},
    .unmapped = [](void* data,
                   org_kde_plasma_window* h) { static_cast<PlasmaWindows*>(data)->removed(h); },
    .initial_state =
        [](void* data, org_kde_plasma_window* h) {
            if (auto* w = windowOf(data, h)) w->ready = true;
        },
    .parent_window = [](void*, org_kde_plasma_window*, org_kde_plasma_window*) {},
    .geometry =
        [](void* data, org_kde_plasma_window* h, std::int32_t x, std::int32_t y,
           std::uint32_t width, std::uint32_t height) {
            if (auto* w = windowOf(data, h)) {
                w->x = x;
                w->y = y;
                w->width = static_cast<int>(width);
                w->height = static_cast<int>(height);
            }
        },
    .icon_changed = [](void*, org_kde_plasma_window*) {},
    .pid_changed = [](void*, org_kde_plasma_window*, std::uint32_t) {},
    .virtual_desktop_entered = [](void*, org_kde_plasma_window*, const char*) {},
    .virtual_desktop_left = [](void*, org_kde_plasma_window*, const char*) {},
    .application_menu = [](void*, org_kde_plasma_window*, const char*, const char*) {},
    .activity_entered = [](void*, org_kde_plasma_window*, const char*) {},
    .activity_left = [](void*, org_kde_plasma_window*, const char*) {},
    .resource_name_changed = [](void*, org_kde_plasma_window*, const char*) {},
};

const org_kde_plasma_window_management_listener kManagerListener = {
    .show_desktop_changed = [](void*, org_kde_plasma_window_management*, std::uint32_t) {},
    .window = [](void* data, org_kde_plasma_window_management*,
                 std::uint32_t id) { static_cast<PlasmaWindows*>(data)->added(id); },
    .stacking_order_changed = [](void*, org_kde_plasma_window_management*, wl_array*) {},
    .stacking_order_uuid_changed = [](void*, org_kde_plasma_window_management*, const char*) {},
    // Bound below the version that names windows by uuid: the number ids are enough.
    .window_with_uuid = [](void*, org_kde_plasma_window_management*, std::uint32_t, const char*) {},
};

}  // namespace

// Takes over the manager, which the destructor destroys. Windows already open appear only once
// events are dispatched. The listener keeps this, so the object must not move.
PlasmaWindows::PlasmaWindows(org_kde_plasma_window_management* manager) : manager_(manager) {
    org_kde_plasma_window_management_add_listener(manager_, &kManagerListener, this);
}

PlasmaWindows::~PlasmaWindows() {
    for (const auto& w : windows_) org_kde_plasma_window_destroy(w->handle);
    org_kde_plasma_window_management_destroy(manager_);
}

void PlasmaWindows::added(std::uint32_t id) {
    auto w = std::make_unique<PlasmaWindow>();
    w->handle = org_kde_plasma_window_management_get_window(manager_, id);
    // Attached before control returns to the dispatcher, so none of the window's first events are
    // missed.
    org_kde_plasma_window_add_listener(w->handle, &kWindowListener, this);
    // Entries are held by pointer, so they keep their addresses when the vector grows.
    windows_.push_back(std::move(w));
}

void PlasmaWindows::removed(org_kde_plasma_window* handle) {
    std::erase_if(windows_, [&](const auto& w) {
        if (w->handle != handle) return false;
        // The handle is destroyed along with its entry, so the destructor does not meet it a
        // second time.
        org_kde_plasma_window_destroy(handle);
        return true;
    });
}

PlasmaWindow* PlasmaWindows::find(org_kde_plasma_window* handle) {
    for (const auto& w : windows_)
        if (w->handle == handle) return w.get();
    return nullptr;
}

// Returns null when no ready window has the active bit, for example when the desktop itself has
// the focus.
const PlasmaWindow* PlasmaWindows::active() const {
    for (const auto& w : windows_)
        if (w->ready && (w->state & ORG_KDE_PLASMA_WINDOW_MANAGEMENT_STATE_ACTIVE) != 0)
            return w.get();
    return nullptr;
}

const PlasmaWindow* PlasmaWindows::byTitle(std::string_view title) const {
    // Both sides go through handedOutTitle(), so a title given out by that rule still finds its
    // window.
    const std::string_view wanted = handedOutTitle(title);
    // Otherwise an empty request would match the first window without a title.
    if (wanted.empty()) return nullptr;
    // Among windows with equal titles, the one announced first wins.
    for (const auto& w : windows_)
        if (w->ready && handedOutTitle(w->title) == wanted) return w.get();
    return nullptr;
}

// Bits outside the mask stay as they are; a bit in the mask but not in value is cleared. The
// entry's own state changes only when KWin reports back through state_changed.
void PlasmaWindows::setState(const PlasmaWindow& w, std::uint32_t mask, std::uint32_t value) {
    org_kde_plasma_window_set_state(w.handle, mask, value);
}

// Only a request: the entry stays listed until KWin sends unmapped.
void PlasmaWindows::close(const PlasmaWindow& w) {
    org_kde_plasma_window_close(w.handle);
}

}  // namespace orvoca::automation
