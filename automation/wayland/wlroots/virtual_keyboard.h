// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Types key actions on a zwp_virtual_keyboard_v1 of our own. Each batch of a text gets a keymap
// that holds the keysyms it needs (keymap.h); the compositor passes keymaps and keys to the
// target in order, so a new keymap never changes keys already sent. Modifiers are keys of
// that keymap, pressed around the key they modify; the compositor does not work out the
// modifier state from a virtual keyboard's keys, so it is sent along. Keys held by a {…DOWN}
// stay down until their {…UP}, also in a later call, but never longer than a bounded time.

#include <chrono>
#include <cstdint>
#include <optional>
#include <vector>

#include "automation/key_syntax.h"
#include "automation/wayland/common/wayland_connection.h"
#include "automation/wayland/wlroots/keymap.h"

struct zwp_virtual_keyboard_manager_v1;
struct zwp_virtual_keyboard_v1;

namespace orvoca::automation {

class VirtualKeyboard {
public:
    // Creates the device and waits until it can be used.
    VirtualKeyboard(WaylandConnection& connection, zwp_virtual_keyboard_manager_v1* manager);
    // Lets go of held keys.
    ~VirtualKeyboard();
    VirtualKeyboard(const VirtualKeyboard&) = delete;
    VirtualKeyboard& operator=(const VirtualKeyboard&) = delete;

    void type(const std::vector<KeyAction>& actions);
    void releaseHeld();
    // When keys held by a {…DOWN} without their {…UP} are let go, if any are held.
    std::optional<std::chrono::steady_clock::time_point> heldUntil() const;

private:
    std::size_t batchEnd(const std::vector<KeyAction>& actions, std::size_t begin);
    void upload(const Keymap& keymap);
    void perform(const KeyAction& action);
    void tap(std::uint32_t keysym, unsigned modifiers);
    void key(std::uint32_t keycode, bool down);
    // The xkb modifier the key sets, 0 for other keys.
    std::uint32_t modifierBit(std::uint32_t keycode) const;
    void sent();

    WaylandConnection& connection_;
    zwp_virtual_keyboard_v1* keyboard_ = nullptr;
    Keymap keymap_;
    std::vector<std::uint32_t> held_;                  // keycodes, in the order they went down
    std::chrono::steady_clock::time_point heldSince_;  // when the first of them went down
    std::vector<std::uint32_t> modifierKeysDown_;
    unsigned sentSinceRoundtrip_ = 0;
    std::chrono::steady_clock::time_point groupStart_;  // of the events since the last pause
};

}  // namespace orvoca::automation
