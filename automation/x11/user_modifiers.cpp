// SPDX-License-Identifier: GPL-3.0-or-later
#include "automation/x11/user_modifiers.h"

#include <X11/extensions/XTest.h>

#include <algorithm>
#include <array>

namespace orvoca::automation {
namespace {

using KeysDown = std::array<char, 32>;

KeysDown keysDown(Display* d) {
    KeysDown keys{};
    XQueryKeymap(d, keys.data());
    return keys;
}

bool isDown(const KeysDown& keys, KeyCode code) {
    return (keys[code / 8] & (1 << (code % 8))) != 0;
}

// The keycodes bound to Shift, Control, Mod1 (Alt), Mod3, Mod4 (Windows) and Mod5; Lock and
// Mod2 (Num Lock) are locks.
std::vector<KeyCode> modifierKeys(Display* d) {
    std::vector<KeyCode> codes;
    XModifierKeymap* map = XGetModifierMapping(d);
    if (map == nullptr) return codes;
    for (int modifier :
         {ShiftMapIndex, ControlMapIndex, Mod1MapIndex, Mod3MapIndex, Mod4MapIndex, Mod5MapIndex}) {
        for (int i = 0; i < map->max_keypermod; ++i) {
            const KeyCode code = map->modifiermap[modifier * map->max_keypermod + i];
            if (code != 0) codes.push_back(code);
        }
    }
    XFreeModifiermap(map);
    return codes;
}

}  // namespace

UserModifiers::UserModifiers(Display* d, const std::vector<KeyCode>& ours) : display_(d) {
    const KeysDown before = keysDown(d);
    std::vector<KeyCode> candidates;
    for (KeyCode code : modifierKeys(d)) {
        if (!isDown(before, code) || std::find(ours.begin(), ours.end(), code) != ours.end())
            continue;
        if (std::find(candidates.begin(), candidates.end(), code) != candidates.end()) continue;
        XTestFakeKeyEvent(d, code, False, CurrentTime);
        candidates.push_back(code);
    }
    if (candidates.empty()) return;
    // Only what really went up is pressed again afterwards: pressing a key whose release the
    // server refused would leave it held by us.
    const KeysDown after = keysDown(d);
    for (KeyCode code : candidates)
        if (!isDown(after, code)) released_.push_back(code);
}

void UserModifiers::restore() {
    for (KeyCode code : released_) XTestFakeKeyEvent(display_, code, True, CurrentTime);
    released_.clear();
}

}  // namespace orvoca::automation
