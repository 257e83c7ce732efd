// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The compositor's keyboard map, as a keyboard of the seat receives it, kept up to date when
// the user switches layouts. The keyboard is asked for only once the seat has one (mutter 43
// crashes when asked before). Takes the seat's events; used on the connection's thread only.

#include <cstdint>
#include <functional>

#include "automation/wayland/keycodes/keymap_index.h"

struct wl_seat;
struct wl_keyboard;

namespace orvoca::automation {

class SeatKeymap {
public:
    // changed is told each new map.
    SeatKeymap(wl_seat* seat, std::function<void(KeymapIndex)> changed);
    ~SeatKeymap();
    SeatKeymap(const SeatKeymap&) = delete;
    SeatKeymap& operator=(const SeatKeymap&) = delete;

    void received(int fd, unsigned size);
    void capabilities(std::uint32_t caps);
    // WL_SEAT_CAPABILITY_* bits the seat has now.
    std::uint32_t seatCapabilities() const { return caps_; }

private:
    wl_seat* seat_;
    wl_keyboard* keyboard_ = nullptr;
    std::uint32_t caps_ = 0;
    std::function<void(KeymapIndex)> changed_;
};

}  // namespace orvoca::automation
