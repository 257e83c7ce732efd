// SPDX-License-Identifier: GPL-3.0-or-later
#include "control/x11/keysyms.h"

#include <X11/keysym.h>

#include <iterator>

namespace orvoca::control {

// Turns parsed key actions into X keysyms in two ways: a named key indexes a constant table by its
// enum value, while a character is converted by arithmetic alone. Neither asks the server or the
// keyboard map, so a keysym returned here may have no key yet.
KeySym namedKeySym(NamedKey key) {
    // In the order of NamedKey.
    static constexpr KeySym kKeySyms[] = {
        XK_Escape,      XK_F1,          XK_F2,        XK_F3,         XK_F4,        XK_F5,
        XK_F6,          XK_F7,          XK_F8,        XK_F9,         XK_F10,       XK_F11,
        XK_F12,         XK_BackSpace,   XK_Tab,       XK_Return,     XK_space,     XK_Caps_Lock,
        XK_Num_Lock,    XK_Print,       XK_Pause,     XK_Insert,     XK_Delete,    XK_Home,
        XK_End,         XK_Prior,       XK_Next,      XK_Up,         XK_Down,      XK_Left,
        XK_Right,       XK_KP_0,        XK_KP_1,      XK_KP_2,       XK_KP_3,      XK_KP_4,
        XK_KP_5,        XK_KP_6,        XK_KP_7,      XK_KP_8,       XK_KP_9,      XK_KP_Add,
        XK_KP_Subtract, XK_KP_Multiply, XK_KP_Divide, XK_KP_Decimal, XK_Control_L, XK_Alt_L,
        XK_Shift_L,     XK_Super_L,     XK_Super_R,
    };
    // Catches a table whose length no longer fits the enum, provided RightWin stays the last name;
    // two swapped entries would still compile.
    static_assert(std::size(kKeySyms) == static_cast<std::size_t>(NamedKey::RightWin) + 1);
    return kKeySyms[static_cast<std::size_t>(key)];
}

KeySym characterKeySym(char32_t character) {
    // Latin-1 keysyms equal their code points; every other character has a Unicode keysym.
    if ((character >= 0x20 && character <= 0x7E) || (character >= 0xA0 && character <= 0xFF))
        return character;
    // The euro sign U+20AC becomes 0x010020AC, while é (0xE9) has already returned unchanged.
    // Control characters such as 0x0A also end up here.
    return 0x01000000 | character;
}

}  // namespace orvoca::control
