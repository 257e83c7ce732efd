// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Where each keysym sits on the compositor's keyboard map: the key to press and whether Shift
// goes with it. Routes that send key codes (not keysyms) type through this.

#include <cstdint>
#include <optional>
#include <string_view>
#include <unordered_map>

namespace orvoca::automation {

struct KeyPlace {
    std::uint32_t evdevCode = 0;  // the kernel's key code: the xkb key code less 8
    bool shift = false;
};

class KeymapIndex {
public:
    // From the map text the compositor hands a wl_keyboard (xkb's text format, first layout).
    // A text that is no map gives an empty index.
    explicit KeymapIndex(std::string_view keymapText);
    KeymapIndex() = default;

    std::optional<KeyPlace> find(std::uint32_t keysym) const;
    bool empty() const { return places_.empty(); }

private:
    std::unordered_map<std::uint32_t, KeyPlace> places_;
};

}  // namespace orvoca::automation
