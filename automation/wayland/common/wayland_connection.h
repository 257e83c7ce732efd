// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One connection to the Wayland compositor for the life of the process: compositors drop
// events sent right after a virtual device is created, so devices are made once and kept.
// The globals are read once when connecting; the first seat is bound and its capabilities
// followed. Not thread-safe: the back end that owns it serialises its calls.

#include <wayland-client.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace orvoca::automation {

class WaylandConnection {
public:
    // The compositor of WAYLAND_DISPLAY, or nothing when it cannot be reached.
    static std::unique_ptr<WaylandConnection> open();
    ~WaylandConnection();
    WaylandConnection(const WaylandConnection&) = delete;
    WaylandConnection& operator=(const WaylandConnection&) = delete;

    wl_display* display() const { return display_; }
    // Whether the compositor offers the interface.
    bool offers(const wl_interface& interface) const;
    // Binds the interface's global at up to version; nullptr when it is not offered.
    void* bind(const wl_interface& interface, std::uint32_t version);
    // The seat, nullptr when the compositor has none.
    wl_seat* seat() const { return seat_; }
    std::uint32_t seatCapabilities() const { return seatCapabilities_; }

    // Sends what is queued and waits until the compositor has handled it and its answers have
    // been read. False once the connection is broken.
    bool roundtrip();
    // Reads events until condition holds or limit has passed; false in the latter case or
    // when the connection is broken.
    bool dispatchUntil(const std::function<bool()>& condition, std::chrono::milliseconds limit);
    bool broken() const { return wl_display_get_error(display_) != 0; }

private:
    struct Global {
        std::uint32_t name = 0;
        std::string interface;
        std::uint32_t version = 0;
    };

    explicit WaylandConnection(wl_display* display);
    static void onGlobal(void* data, wl_registry*, std::uint32_t name, const char* interface,
                         std::uint32_t version);
    static void onGlobalRemove(void*, wl_registry*, std::uint32_t) {}
    static void onCapabilities(void* data, wl_seat*, std::uint32_t capabilities);
    static void onSeatName(void*, wl_seat*, const char*) {}

    wl_display* display_;
    wl_registry* registry_ = nullptr;
    std::vector<Global> globals_;
    wl_seat* seat_ = nullptr;
    std::uint32_t seatCapabilities_ = 0;
};

}  // namespace orvoca::automation
