// SPDX-License-Identifier: GPL-3.0-or-later
#include "automation/wayland/common/wayland_connection.h"

#include <algorithm>
#include <string_view>

namespace orvoca::automation {

// Sets up the registry and first seat on a Wayland display and answers which interfaces the
// compositor offers. The constructor registers the listeners, and the two round trips in open let
// their events arrive: onGlobal fills the list of globals and binds the seat, then onCapabilities
// stores what the seat has. offers and bind search that list, so they are of use only once open
// has returned an object.
std::unique_ptr<WaylandConnection> WaylandConnection::open(WaylandEventThread& thread,
                                                           wl_display* display) {
    std::unique_ptr<WaylandConnection> connection(new WaylandConnection(thread, display));
    // The globals, then the seat's first capabilities.
    if (!connection->roundtrip() || !connection->roundtrip()) return nullptr;
    return connection;
}

WaylandConnection::WaylandConnection(WaylandEventThread& thread, wl_display* display)
    : thread_(thread), display_(display) {
    static const wl_registry_listener listener = {
        .global = onGlobal,
        .global_remove = onGlobalRemove,
    };
    registry_ = wl_display_get_registry(display_);
    // The listener keeps this pointer, so the object must stay at one address while the registry
    // lives.
    wl_registry_add_listener(registry_, &listener, this);
}

WaylandConnection::~WaylandConnection() {
    if (seat_ != nullptr) wl_seat_destroy(seat_);
    if (registry_ != nullptr) wl_registry_destroy(registry_);
    // The display is not disconnected here; the flush only sends the requests still queued.
    wl_display_flush(display_);
}

void WaylandConnection::onGlobal(void* data, wl_registry*, std::uint32_t name,
                                 const char* interface, std::uint32_t version) {
    auto* self = static_cast<WaylandConnection*>(data);
    self->globals_.push_back({name, interface, version});
    // Only the first seat is bound; further ones are merely listed.
    if (self->seat_ == nullptr && std::string_view(interface) == wl_seat_interface.name) {
        static const wl_seat_listener listener = {
            .capabilities = onCapabilities,
            .name = onSeatName,
        };
        // Binding above the offered version is a protocol error, hence the smaller of the two.
        self->seat_ = static_cast<wl_seat*>(
            wl_registry_bind(self->registry_, name, &wl_seat_interface, std::min(version, 5u)));
        wl_seat_add_listener(self->seat_, &listener, self);
    }
}

void WaylandConnection::onCapabilities(void* data, wl_seat*, std::uint32_t capabilities) {
    // Each event carries the full set, so it replaces the old value.
    static_cast<WaylandConnection*>(data)->seatCapabilities_ = capabilities;
}

bool WaylandConnection::offers(const wl_interface& interface) const {
    return std::any_of(globals_.begin(), globals_.end(),
                       [&](const Global& g) { return g.interface == interface.name; });
}

void* WaylandConnection::bind(const wl_interface& interface, std::uint32_t version) {
    for (const Global& g : globals_) {
        // Asking for version 4 where 2 is offered binds 2, so the caller may get less than it
        // asked for.
        if (g.interface == interface.name)
            return wl_registry_bind(registry_, g.name, &interface, std::min(version, g.version));
    }
    return nullptr;
}

}  // namespace orvoca::automation
