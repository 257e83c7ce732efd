// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Typing key actions as kernel key codes on the compositor's keyboard map, for routes whose
// compositor takes key codes (KWin's fake input, mutter's remote desktop). Characters the map
// lacks are handed to a paste, in runs. Keys held by a {…DOWN} stay down until their {…UP},
// also in a later call, but never longer than a bounded time.

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "automation/key_syntax.h"
#include "automation/wayland/keycodes/keymap_index.h"

namespace orvoca::automation {

class EvdevTypist {
public:
    using Clock = std::chrono::steady_clock;
    // Sends one key event to the compositor.
    using KeySink = std::function<void(std::uint32_t code, bool down)>;
    // Types a text the keyboard map lacks (through the clipboard); it may tap keys through
    // tapKeysym() meanwhile.
    using Paste = std::function<void(const std::string& utf8)>;

    EvdevTypist(KeySink sink, Paste paste) : sink_(std::move(sink)), paste_(std::move(paste)) {}

    void setKeymap(KeymapIndex keymap) { keymap_ = std::move(keymap); }
    const KeymapIndex& keymap() const { return keymap_; }

    // capsLocked: whether Caps Lock is on now (nullopt: not known, left alone). Gives the state the
    // keys left Caps Lock in when they pressed it (letters are typed with it off), else nothing.
    std::optional<bool> type(const std::vector<KeyAction>& actions, std::optional<bool> capsLocked);
    // Presses keysym's key with modifiers (Modifier bits) around it; false when the map lacks it.
    bool tapKeysym(std::uint32_t keysym, unsigned modifiers);

    // The codes {…DOWN} holds now, in the order they went down.
    const std::vector<std::uint32_t>& held() const { return held_; }
    // When held keys are to be let go, if any are held.
    std::optional<Clock::time_point> heldDeadline() const;
    void releaseHeld();

private:
    void tap(std::uint32_t code, unsigned modifiers, bool shift);
    void press(std::uint32_t code);
    void release(std::uint32_t code);
    bool isHeld(std::uint32_t code) const;

    KeySink sink_;
    Paste paste_;
    KeymapIndex keymap_;
    std::vector<std::uint32_t> held_;  // in the order they went down
    Clock::time_point heldSince_;
};

// Appends the UTF-8 form of a code point.
void appendUtf8(std::string& out, char32_t c);

}  // namespace orvoca::automation
