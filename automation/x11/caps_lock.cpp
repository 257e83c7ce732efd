// SPDX-License-Identifier: GPL-3.0-or-later
#include "automation/x11/caps_lock.h"

#include <X11/XKBlib.h>
#include <X11/keysym.h>

#include <optional>

#include "automation/x11/key_typer.h"

namespace orvoca::automation {
namespace {

std::optional<bool> capsLockIsOn(Display* d) {
    XkbStateRec state{};
    if (XkbGetState(d, XkbUseCoreKbd, &state) != Success) return std::nullopt;
    return (state.locked_mods & LockMask) != 0;
}

}  // namespace

void setCapsLock(Display* d, KeyState& keys, bool on) {
    const auto current = capsLockIsOn(d);
    if (!current) return;  // never toggle from a state we could not read
    if (*current == on) return;
    tapKeysym(d, keys, XK_Caps_Lock);
    XSync(d, False);
    if (capsLockIsOn(d) != on) XkbLockModifiers(d, XkbUseCoreKbd, LockMask, on ? LockMask : 0);
}

}  // namespace orvoca::automation
