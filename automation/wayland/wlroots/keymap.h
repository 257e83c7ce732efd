// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The keymap our virtual keyboard uploads: a fixed part (every printable ASCII character in
// the pairs of a US keyboard, the named keys, the modifiers) at the same keycodes in every
// keymap, so keys held across keymaps stay what they were, and after it one key for each
// extra keysym a text needs (Chinese characters), as many as the keycodes left allow. Caps
// Lock and Num Lock keys are seen by the target but lock nothing: text types as written.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace orvoca::automation {

struct KeyPlace {
    std::uint32_t keycode = 0;  // xkb keycode (evdev code + 8)
    bool shift = false;         // on the shifted level
};

class Keymap {
public:
    // How many extra keysyms one keymap holds.
    static std::size_t room();

    // The fixed part and extras (at most room(), none of them in the fixed part).
    explicit Keymap(std::vector<std::uint32_t> extras = {});

    std::optional<KeyPlace> find(std::uint32_t keysym) const;
    bool inFixedPart(std::uint32_t keysym) const;
    const std::vector<std::uint32_t>& extras() const { return extras_; }
    // The keymap in the xkb text format (XKB_V1), as the compositor reads it.
    std::string text() const;

private:
    std::vector<std::uint32_t> extras_;
};

}  // namespace orvoca::automation
