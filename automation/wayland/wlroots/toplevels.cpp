// SPDX-License-Identifier: GPL-3.0-or-later
#include "automation/wayland/wlroots/toplevels.h"

#include <algorithm>

#include "automation/utf8_cut.h"
#include "wlr-foreign-toplevel-management-unstable-v1-client-protocol.h"

namespace orvoca::automation {
namespace {

// Mirrors the compositor's window list in windows_. onToplevel adds an entry for each announced
// handle, the callbacks in kHandleListener fill it in, and current makes a round trip so that
// pending events arrive before the list is read. A closed window is only marked by its callback;
// the next current destroys the handle and frees the entry. active and findByTitle go through
// current too, so a pointer from any of the three should not be kept across another such call.
Toplevel& of(void* data) {
    return *static_cast<Toplevel*>(data);
}

// Events of no interest still get an empty function, because libwayland aborts the program when an
// event arrives whose listener slot is null.
const zwlr_foreign_toplevel_handle_v1_listener kHandleListener = {
    .title = [](void* data, zwlr_foreign_toplevel_handle_v1*,
                const char* title) { of(data).title = title != nullptr ? title : ""; },
    .app_id = [](void* data, zwlr_foreign_toplevel_handle_v1*,
                 const char* appId) { of(data).appId = appId != nullptr ? appId : ""; },
    .output_enter = [](void*, zwlr_foreign_toplevel_handle_v1*, wl_output*) {},
    .output_leave = [](void*, zwlr_foreign_toplevel_handle_v1*, wl_output*) {},
    .state =
        [](void* data, zwlr_foreign_toplevel_handle_v1*, wl_array* states) {
            Toplevel& t = of(data);
            // Each event carries the full set of states, so the flags start from false: after
            // {maximized, activated}, a later {activated} has to clear maximized.
            t.active = t.maximized = t.minimized = false;
            const auto* state = static_cast<const std::uint32_t*>(states->data);
            // The array's size is in bytes: 8 bytes are two states.
            for (std::size_t i = 0; i < states->size / sizeof(std::uint32_t); ++i) {
                switch (state[i]) {
                    case ZWLR_FOREIGN_TOPLEVEL_HANDLE_V1_STATE_ACTIVATED:
                        t.active = true;
                        break;
                    case ZWLR_FOREIGN_TOPLEVEL_HANDLE_V1_STATE_MAXIMIZED:
                        t.maximized = true;
                        break;
                    case ZWLR_FOREIGN_TOPLEVEL_HANDLE_V1_STATE_MINIMIZED:
                        t.minimized = true;
                        break;
                    default:
                        break;
                }
            }
        },
    .done = [](void*, zwlr_foreign_toplevel_handle_v1*) {},
    .closed = [](void* data, zwlr_foreign_toplevel_handle_v1*) { of(data).closed = true; },
    .parent = [](void*, zwlr_foreign_toplevel_handle_v1*, zwlr_foreign_toplevel_handle_v1*) {},
};

}  // namespace

Toplevels::Toplevels(WaylandConnection& connection, zwlr_foreign_toplevel_manager_v1* manager)
    : connection_(connection), manager_(manager) {
    // Static because libwayland keeps the pointer to the listener rather than a copy of it.
    static const zwlr_foreign_toplevel_manager_v1_listener listener = {
        .toplevel = onToplevel,
        .finished = onFinished,
    };
    zwlr_foreign_toplevel_manager_v1_add_listener(manager_, &listener, this);
    // The windows, then the first events of each.
    connection_.roundtrip();
    connection_.roundtrip();
}

// Windows announced until the compositor has taken the stop come in the round trip; they go
// with the others.
Toplevels::~Toplevels() {
    // manager_ is null if onFinished has already run. It may also run during the round trip below,
    // which is why the pointer is tested again before the manager is destroyed.
    if (manager_ != nullptr) zwlr_foreign_toplevel_manager_v1_stop(manager_);
    connection_.roundtrip();
    for (auto& window : windows_) zwlr_foreign_toplevel_handle_v1_destroy(window->handle);
    if (manager_ != nullptr) zwlr_foreign_toplevel_manager_v1_destroy(manager_);
}

void Toplevels::onToplevel(void* data, zwlr_foreign_toplevel_manager_v1*,
                           zwlr_foreign_toplevel_handle_v1* handle) {
    auto* self = static_cast<Toplevels*>(data);
    auto window = std::make_unique<Toplevel>();
    window->handle = handle;
    // The listener keeps the Toplevel's raw address. The unique_ptr in windows_ keeps that address
    // stable when the vector grows or entries are erased.
    zwlr_foreign_toplevel_handle_v1_add_listener(handle, &kHandleListener, window.get());
    self->windows_.push_back(std::move(window));
}

// The compositor is done with the list; the manager is gone with this event.
void Toplevels::onFinished(void* data, zwlr_foreign_toplevel_manager_v1* manager) {
    zwlr_foreign_toplevel_manager_v1_destroy(manager);
    // Clearing the pointer keeps the destructor from stopping or destroying the manager a second
    // time.
    static_cast<Toplevels*>(data)->manager_ = nullptr;
}

std::vector<const Toplevel*> Toplevels::current() {
    connection_.roundtrip();
    // The handle is destroyed before erase_if frees its Toplevel, so no event can reach a freed
    // entry.
    std::erase_if(windows_, [](const std::unique_ptr<Toplevel>& t) {
        if (!t->closed) return false;
        zwlr_foreign_toplevel_handle_v1_destroy(t->handle);
        return true;
    });
    std::vector<const Toplevel*> open;
    for (const auto& t : windows_) open.push_back(t.get());
    return open;
}

const Toplevel* Toplevels::active() {
    for (const Toplevel* t : current())
        if (t->active) return t;
    return nullptr;
}

const Toplevel* Toplevels::findByTitle(std::string_view title) {
    // An empty title would otherwise match any window without one.
    if (title.empty()) return nullptr;
    // Both passes share one list: a second call of current could free windows in between. With two
    // equal titles the active window wins, otherwise the one announced first.
    const auto windows = current();
    const auto matches = [&](const Toplevel* t) { return handedOutTitle(t->title) == title; };
    for (const Toplevel* t : windows)
        if (t->active && matches(t)) return t;
    for (const Toplevel* t : windows)
        if (matches(t)) return t;
    return nullptr;
}

}  // namespace orvoca::automation
