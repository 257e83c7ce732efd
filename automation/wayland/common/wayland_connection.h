// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A route's hold on the process's Wayland connection, which a WaylandEventThread serves:
// compositors drop events sent right after a virtual device is created, so devices are made
// once and kept. The globals are read once when opening; the first seat is bound and its
// capabilities followed. Used on the connection's thread only.

#include <wayland-client.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "automation/wayland/common/wayland_event_thread.h"

namespace orvoca::automation {

class WaylandConnection {
public:
    // On thread's connection, nothing when the compositor does not answer.
    static std::unique_ptr<WaylandConnection> open(WaylandEventThread& thread, wl_display* display);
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
    bool roundtrip() { return thread_.roundtrip(); }
    // Reads events until condition holds or limit has passed; false in the latter case or
    // when the connection is broken.
    bool dispatchUntil(const std::function<bool()>& condition, std::chrono::milliseconds limit) {
        return thread_.dispatchUntil(condition, WaylandEventThread::Clock::now() + limit);
    }
    bool broken() const { return thread_.broken(); }

private:
    struct Global {
        std::uint32_t name = 0;
        std::string interface;
        std::uint32_t version = 0;
    };

    WaylandConnection(WaylandEventThread& thread, wl_display* display);
    static void onGlobal(void* data, wl_registry*, std::uint32_t name, const char* interface,
                         std::uint32_t version);
    static void onGlobalRemove(void*, wl_registry*, std::uint32_t) {}
    static void onCapabilities(void* data, wl_seat*, std::uint32_t capabilities);
    static void onSeatName(void*, wl_seat*, const char*) {}

    WaylandEventThread& thread_;
    wl_display* display_;
    wl_registry* registry_ = nullptr;
    std::vector<Global> globals_;
    wl_seat* seat_ = nullptr;
    std::uint32_t seatCapabilities_ = 0;
};

}  // namespace orvoca::automation
