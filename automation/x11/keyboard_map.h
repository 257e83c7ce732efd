// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The keyboard map as one call sees it: where each keysym sits for the current group and locks,
// and the spare keycodes (no keysym of their own) whose two levels are lent to keysyms the map
// lacks. Lent keysyms stay on the server after the call: a client looks a keycode up only when
// it gets round to the key event, so a keycode is lent anew only after that client has handled
// its last key event, and the map is changed in one request per batch.

#include <X11/XKBlib.h>

#include <optional>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "automation/x11/key_state.h"

namespace orvoca::automation {

struct Placement {
    KeyCode code = 0;
    bool shift = false;  // the keysym is on the shifted level
};

class KeyboardMap {
public:
    // Forgets lent keys that the map no longer shows (someone else changed it).
    KeyboardMap(Display* d, KeyState& state);
    ~KeyboardMap();
    KeyboardMap(const KeyboardMap&) = delete;
    KeyboardMap& operator=(const KeyboardMap&) = delete;

    // Rereads the group and the locks (Num Lock changes the keypad). Caps Lock is left out: it is
    // off while typing.
    void refreshState();

    std::optional<Placement> find(KeySym keysym) const;
    bool isPlaced(KeySym keysym) const { return find(keysym).has_value(); }
    bool isLent(KeySym keysym) const;
    // How many keysyms can be lent at once.
    std::size_t lendingRoom() const { return spare_.size() * 2; }

    // Lends every keysym of wanted (at most lendingRoom(), none placed yet); keysyms of keep stay
    // where they are. A keycode that is lent anew waits first until the key events sent on it
    // were handled (keyboard_map.cpp says how that is known).
    void lend(const std::vector<KeySym>& wanted, const std::unordered_set<KeySym>& keep);
    // Marks the lent keysyms as used now.
    void touch(const std::unordered_set<KeySym>& used);
    // Gives every lent keycode its empty mapping back, once the key events on them were handled.
    void giveBack();

private:
    void index();
    void setLevels(KeyCode code);
    void send(const std::vector<KeyCode>& changed);

    Display* display_;
    KeyState& state_;
    XkbDescPtr xkb_;
    int group_ = 0;
    unsigned locks_ = 0;
    std::vector<KeyCode> spare_;
    std::unordered_map<KeySym, Placement> placed_;  // keysyms of the map itself
};

}  // namespace orvoca::automation
