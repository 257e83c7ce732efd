// SPDX-License-Identifier: GPL-3.0-or-later
#include "automation/wayland/keycodes/seat_keymap.h"

#include <sys/mman.h>
#include <unistd.h>
#include <wayland-client.h>

namespace orvoca::automation {
namespace {

// Follows a seat's capabilities and hands each keymap its keyboard receives to a callback as a
// KeymapIndex. The seat's listener calls capabilities(), which makes or destroys the wl_keyboard;
// the keyboard's listener calls received(), which maps the file, parses it and calls changed_.
// Both listeners carry the SeatKeymap as a plain pointer, so its address must stay the same. The
// keymap's descriptor is closed by the listener whatever the format, and received() only borrows
// it.
const wl_keyboard_listener kKeyboardListener = {
    .keymap =
        [](void* data, wl_keyboard*, std::uint32_t format, std::int32_t fd, std::uint32_t size) {
            if (format == WL_KEYBOARD_KEYMAP_FORMAT_XKB_V1)
                static_cast<SeatKeymap*>(data)->received(fd, size);
            close(fd);
        },
    // The keyboard never has a surface of ours in focus; its other events say nothing here.
    .enter = [](void*, wl_keyboard*, std::uint32_t, wl_surface*, wl_array*) {},
    .leave = [](void*, wl_keyboard*, std::uint32_t, wl_surface*) {},
    .key = [](void*, wl_keyboard*, std::uint32_t, std::uint32_t, std::uint32_t, std::uint32_t) {},
    .modifiers = [](void*, wl_keyboard*, std::uint32_t, std::uint32_t, std::uint32_t, std::uint32_t,
                    std::uint32_t) {},
    .repeat_info = [](void*, wl_keyboard*, std::int32_t, std::int32_t) {},
};

const wl_seat_listener kSeatListener = {
    .capabilities = [](void* data, wl_seat*,
                       std::uint32_t caps) { static_cast<SeatKeymap*>(data)->capabilities(caps); },
    .name = [](void*, wl_seat*, const char*) {},
};

}  // namespace

SeatKeymap::SeatKeymap(wl_seat* seat, std::function<void(KeymapIndex)> changed)
    : seat_(seat), changed_(std::move(changed)) {
    wl_seat_add_listener(seat_, &kSeatListener, this);
}

SeatKeymap::~SeatKeymap() {
    if (keyboard_ != nullptr) wl_keyboard_destroy(keyboard_);
}

void SeatKeymap::capabilities(std::uint32_t caps) {
    caps_ = caps;
    const bool hasKeyboard = (caps & WL_SEAT_CAPABILITY_KEYBOARD) != 0;
    // Acts on changes only: a repeated event with the keyboard bit still set must not make a
    // second keyboard.
    if (hasKeyboard && keyboard_ == nullptr) {
        keyboard_ = wl_seat_get_keyboard(seat_);
        wl_keyboard_add_listener(keyboard_, &kKeyboardListener, this);
    } else if (!hasKeyboard && keyboard_ != nullptr) {
        wl_keyboard_destroy(keyboard_);
        keyboard_ = nullptr;
    }
}

void SeatKeymap::received(int fd, unsigned size) {
    if (size == 0) return;
    // From wl_seat version 7 on, the protocol requires the mapping to be private.
    void* text = mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
    if (text == MAP_FAILED) return;
    // The index copies what it needs while it is built, so the text can be unmapped afterwards.
    changed_(KeymapIndex({static_cast<const char*>(text), size}));
    munmap(text, size);
}

}  // namespace orvoca::automation
