// SPDX-License-Identifier: GPL-3.0-or-later
#include "automation/wayland/wlroots/virtual_pointer.h"

#include <linux/input-event-codes.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <thread>

#include "wlr-virtual-pointer-unstable-v1-client-protocol.h"

namespace orvoca::automation {
namespace {

// As for the keyboard: events on a device the clients have not taken up yet are lost.
constexpr auto kDeviceSettle = std::chrono::milliseconds(250);

std::uint32_t nowMs() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<std::uint32_t>(t.tv_sec * 1000 + t.tv_nsec / 1000000);
}

}  // namespace

VirtualPointer::VirtualPointer(WaylandConnection& connection,
                               zwlr_virtual_pointer_manager_v1* manager)
    : connection_(connection) {
    pointer_ = zwlr_virtual_pointer_manager_v1_create_virtual_pointer(manager, connection.seat());
    connection_.dispatchUntil(
        [&] { return (connection_.seatCapabilities() & WL_SEAT_CAPABILITY_POINTER) != 0; },
        std::chrono::seconds(1));
    std::this_thread::sleep_for(kDeviceSettle);
}

VirtualPointer::~VirtualPointer() {
    zwlr_virtual_pointer_v1_destroy(pointer_);
    connection_.roundtrip();
}

void VirtualPointer::clickAt(Point position, Point layoutSize, MouseButton button) {
    if (layoutSize.x <= 0 || layoutSize.y <= 0) return;
    // Outside the layout the pointer stops at its edge, as a real one does.
    const auto x = static_cast<std::uint32_t>(std::clamp(position.x, 0, layoutSize.x - 1));
    const auto y = static_cast<std::uint32_t>(std::clamp(position.y, 0, layoutSize.y - 1));
    const std::uint32_t code = button == MouseButton::Left ? BTN_LEFT : BTN_RIGHT;
    zwlr_virtual_pointer_v1_motion_absolute(pointer_, nowMs(), x, y,
                                            static_cast<std::uint32_t>(layoutSize.x),
                                            static_cast<std::uint32_t>(layoutSize.y));
    zwlr_virtual_pointer_v1_frame(pointer_);
    zwlr_virtual_pointer_v1_button(pointer_, nowMs(), code, WL_POINTER_BUTTON_STATE_PRESSED);
    zwlr_virtual_pointer_v1_frame(pointer_);
    zwlr_virtual_pointer_v1_button(pointer_, nowMs(), code, WL_POINTER_BUTTON_STATE_RELEASED);
    zwlr_virtual_pointer_v1_frame(pointer_);
    connection_.roundtrip();
}

}  // namespace orvoca::automation
