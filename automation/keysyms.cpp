// SPDX-License-Identifier: GPL-3.0-or-later
#include "automation/keysyms.h"

#include <xkbcommon/xkbcommon-keysyms.h>

#include <iterator>

namespace orvoca::automation {

// Gives the keysym for a key action: named keys come from a table indexed by the enumerator's
// value, while characters are computed from their code point. Both functions are free of state and
// report no failure, so callers must pass a valid key or code point.
std::uint32_t namedKeySym(NamedKey key) {
    // In the order of NamedKey.
    static constexpr std::uint32_t kKeySyms[] = {
        XKB_KEY_Escape,    XKB_KEY_F1,         XKB_KEY_F2,          XKB_KEY_F3,
        XKB_KEY_F4,        XKB_KEY_F5,         XKB_KEY_F6,          XKB_KEY_F7,
        XKB_KEY_F8,        XKB_KEY_F9,         XKB_KEY_F10,         XKB_KEY_F11,
        XKB_KEY_F12,       XKB_KEY_BackSpace,  XKB_KEY_Tab,         XKB_KEY_Return,
        XKB_KEY_space,     XKB_KEY_Caps_Lock,  XKB_KEY_Num_Lock,    XKB_KEY_Print,
        XKB_KEY_Pause,     XKB_KEY_Insert,     XKB_KEY_Delete,      XKB_KEY_Home,
        XKB_KEY_End,       XKB_KEY_Prior,      XKB_KEY_Next,        XKB_KEY_Up,
        XKB_KEY_Down,      XKB_KEY_Left,       XKB_KEY_Right,       XKB_KEY_KP_0,
        XKB_KEY_KP_1,      XKB_KEY_KP_2,       XKB_KEY_KP_3,        XKB_KEY_KP_4,
        XKB_KEY_KP_5,      XKB_KEY_KP_6,       XKB_KEY_KP_7,        XKB_KEY_KP_8,
        XKB_KEY_KP_9,      XKB_KEY_KP_Add,     XKB_KEY_KP_Subtract, XKB_KEY_KP_Multiply,
        XKB_KEY_KP_Divide, XKB_KEY_KP_Decimal, XKB_KEY_Control_L,   XKB_KEY_Alt_L,
        XKB_KEY_Shift_L,   XKB_KEY_Super_L,    XKB_KEY_Super_R,
    };
    // This compares only the count, taking RightWin as the last enumerator. Two swapped entries
    // would still compile and press the wrong keys, so a new key needs its entry at the same
    // position in both lists.
    static_assert(std::size(kKeySyms) == static_cast<std::size_t>(NamedKey::RightWin) + 1);
    return kKeySyms[static_cast<std::size_t>(key)];
}

std::uint32_t characterKeySym(char32_t character) {
    // Latin-1 keysyms equal their code points; every other character has a Unicode keysym.
    if ((character >= 0x20 && character <= 0x7E) || (character >= 0xA0 && character <= 0xFF))
        return character;
    // Code points end at 0x10FFFF, below the added bit, so the two never overlap: U+20AC becomes
    // 0x010020AC, while "A" stays 0x41 above.
    return 0x01000000 | character;
}

}  // namespace orvoca::automation
