// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The key text syntax of the automation library, turned into a list of key actions.
// Pure: no display is involved, so every text can be checked without a server.

#include <cstdint>
#include <string_view>
#include <vector>

namespace orvoca::automation {

enum class NamedKey : std::uint8_t {
    Escape,
    F1,
    F2,
    F3,
    F4,
    F5,
    F6,
    F7,
    F8,
    F9,
    F10,
    F11,
    F12,
    Backspace,
    Tab,
    Enter,
    Space,
    CapsLock,
    NumLock,
    PrintScreen,
    Pause,
    Insert,
    Delete,
    Home,
    End,
    PageUp,
    PageDown,
    Up,
    Down,
    Left,
    Right,
    Numpad0,
    Numpad1,
    Numpad2,
    Numpad3,
    Numpad4,
    Numpad5,
    Numpad6,
    Numpad7,
    Numpad8,
    Numpad9,
    NumpadAdd,
    NumpadSub,
    NumpadMult,
    NumpadDiv,
    NumpadDot,
    Ctrl,
    Alt,
    Shift,
    LeftWin,
    RightWin,
};

// Modifiers held around one key ("^", "!" and "+" before it), as a bit set.
enum Modifier : unsigned { kCtrl = 1, kAlt = 2, kShift = 4 };

struct KeyAction {
    enum class Kind : std::uint8_t {
        TypeKey,        // press and release key, with modifiers held around it
        TypeCharacter,  // type character (a printable Unicode code point), with modifiers
        Hold,           // press key and keep it down
        Release,        // let a held key go
    };
    Kind kind = Kind::TypeKey;
    NamedKey key = NamedKey::Escape;
    char32_t character = 0;
    unsigned modifiers = 0;

    static KeyAction typeKey(NamedKey k, unsigned mods = 0) { return {Kind::TypeKey, k, 0, mods}; }
    static KeyAction typeCharacter(char32_t c, unsigned mods = 0) {
        return {Kind::TypeCharacter, NamedKey::Escape, c, mods};
    }
    static KeyAction hold(NamedKey k) { return {Kind::Hold, k, 0, 0}; }
    static KeyAction release(NamedKey k) { return {Kind::Release, k, 0, 0}; }
    bool operator==(const KeyAction&) const = default;
};

// Every item of the text in order. Items that mean nothing (an unknown or unclosed brace,
// a byte that is no UTF-8, a control character) give no action; the rest still counts.
std::vector<KeyAction> parseKeys(std::string_view text);

}  // namespace orvoca::automation
