// SPDX-License-Identifier: GPL-3.0-or-later
#include "automation/wayland/keycodes/evdev_typist.h"

#include <linux/input-event-codes.h>
#include <xkbcommon/xkbcommon.h>

#include <algorithm>
#include <thread>

#include "automation/keysyms.h"

namespace orvoca::automation {
namespace {

// KWin drops a client that floods it with key events; at this pace 2,000 characters in a row
// arrived whole.
constexpr auto kKeyPace = std::chrono::milliseconds(1);
// A {…DOWN} without its {…UP} lets go after this long, as on X11.
constexpr auto kHeldLimit = std::chrono::seconds(5);

}  // namespace

// The length follows from the range: 7 bits fit one byte, 11 two, 16 three and the rest four, with
// six bits in each byte after the first. U+20AC, for example, gives E2 82 AC. The code point
// itself is not checked.
void appendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

bool EvdevTypist::isHeld(std::uint32_t code) const {
    return std::find(held_.begin(), held_.end(), code) != held_.end();
}

// Modifiers go down before the key and come up after it in reverse order. One that press() already
// holds is neither pressed nor released here: with left Ctrl held, a tap with kCtrl sends only the
// key's two events and Ctrl stays down.
void EvdevTypist::tap(std::uint32_t code, unsigned modifiers, bool shift) {
    std::vector<std::uint32_t> pressed;
    const auto hold = [&](std::uint32_t m) {
        if (isHeld(m) || std::find(pressed.begin(), pressed.end(), m) != pressed.end()) return;
        sink_(m, true);
        pressed.push_back(m);
    };
    if (modifiers & kCtrl) hold(KEY_LEFTCTRL);
    if (modifiers & kAlt) hold(KEY_LEFTALT);
    if ((modifiers & kShift) || shift) hold(KEY_LEFTSHIFT);
    sink_(code, true);
    sink_(code, false);
    for (auto it = pressed.rbegin(); it != pressed.rend(); ++it) sink_(*it, false);
    std::this_thread::sleep_for(kKeyPace);
}

bool EvdevTypist::tapKeysym(std::uint32_t keysym, unsigned modifiers) {
    const auto place = keymap_.find(keysym);
    if (!place) return false;
    tap(place->evdevCode, modifiers, place->shift);
    return true;
}

void EvdevTypist::press(std::uint32_t code) {
    if (isHeld(code)) return;
    // Only the first key starts the clock, so all held keys share one deadline: a key pressed 3 s
    // after the first has 2 s left.
    if (held_.empty()) heldSince_ = Clock::now();
    sink_(code, true);
    held_.push_back(code);
}

void EvdevTypist::release(std::uint32_t code) {
    const auto it = std::find(held_.begin(), held_.end(), code);
    if (it == held_.end()) return;
    sink_(code, false);
    held_.erase(it);
}

void EvdevTypist::releaseHeld() {
    while (!held_.empty()) {
        sink_(held_.back(), false);
        held_.pop_back();
    }
}

// Only tells the time and sends nothing; letting go takes a call of releaseHeld().
std::optional<EvdevTypist::Clock::time_point> EvdevTypist::heldDeadline() const {
    if (held_.empty()) return std::nullopt;
    return heldSince_ + kHeldLimit;
}

// Turns each action into taps, presses or releases in order, gathering neighbouring characters the
// map lacks in pending so that they go out in one paste. If the map has a and b but not é and ñ,
// "aéñb" taps a, pastes "éñ" and taps b.
std::optional<bool> EvdevTypist::type(const std::vector<KeyAction>& actions,
                                      std::optional<bool> capsLocked) {
    const auto capsCode = keymap_.find(XKB_KEY_Caps_Lock);
    bool capsOn = capsLocked.value_or(false);
    bool capsPressed = false;
    const auto toggleCaps = [&] {
        if (!capsCode) return;
        tap(capsCode->evdevCode, 0, false);
        capsOn = !capsOn;
        capsPressed = true;
    };
    // Caps Lock would turn typed letters into capitals; it is off while typing and ends where
    // the typed Caps Lock keys leave it.
    if (capsOn) toggleCaps();
    // capsOn follows the key presses sent, capsWanted the state to end in. Starting with Caps Lock
    // on and none typed, the first toggle turns it off, capsWanted stays true, and the last toggle
    // turns it on again, so true is returned.
    bool capsWanted = capsLocked.value_or(false);
    std::string pending;
    const auto flush = [&] {
        if (!pending.empty()) paste_(pending);
        pending.clear();
    };
    for (const KeyAction& a : actions) {
        const std::uint32_t keysym = a.kind == KeyAction::Kind::TypeCharacter
                                         ? xkb_utf32_to_keysym(a.character)
                                         : static_cast<std::uint32_t>(namedKeySym(a.key));
        const auto place = keymap_.find(keysym);
        if (a.kind == KeyAction::Kind::TypeCharacter && !place && a.modifiers == 0) {
            appendUtf8(pending, a.character);
            continue;
        }
        // Gathered text must go out before this action's key, or the two would arrive in the wrong
        // order.
        flush();
        // Skips keys the map lacks, and characters it lacks that come with modifiers, which a
        // paste could not carry.
        if (!place) continue;
        switch (a.kind) {
            case KeyAction::Kind::TypeKey:
            case KeyAction::Kind::TypeCharacter:
                if (a.kind == KeyAction::Kind::TypeKey && a.key == NamedKey::CapsLock) {
                    toggleCaps();
                    capsWanted = !capsWanted;
                } else {
                    tap(place->evdevCode, a.modifiers, place->shift);
                }
                break;
            case KeyAction::Kind::Hold:
                press(place->evdevCode);
                break;
            case KeyAction::Kind::Release:
                release(place->evdevCode);
                break;
        }
    }
    flush();
    if (capsOn != capsWanted) toggleCaps();
    // Nothing is returned when Caps Lock was not pressed, which differs from a known state of
    // false.
    return capsPressed ? std::optional<bool>(capsOn) : std::nullopt;
}

}  // namespace orvoca::automation
