// SPDX-License-Identifier: GPL-3.0-or-later
#include "automation/wayland/keycodes/keymap_index.h"

#include <xkbcommon/xkbcommon.h>

#include <memory>
#include <string>

namespace orvoca::automation {

// Turns a keymap's text into a table from keysym to the key code and Shift state that produce it.
// The constructor compiles the text with libxkbcommon, walks the codes and levels of the first
// layout and keeps the first place found for each keysym; find() then only looks into that table.
// When compiling fails the constructor returns early and the table stays empty.
KeymapIndex::KeymapIndex(std::string_view keymapText) {
    std::unique_ptr<xkb_context, decltype(&xkb_context_unref)> context(
        xkb_context_new(static_cast<xkb_context_flags>(XKB_CONTEXT_NO_DEFAULT_INCLUDES |
                                                       XKB_CONTEXT_NO_ENVIRONMENT_NAMES)),
        xkb_context_unref);
    if (!context) return;
    // The copy gives the C function its terminator; a text without a NUL is kept whole, as npos
    // then serves as the length.
    const std::string text(keymapText.substr(0, keymapText.find('\0')));
    std::unique_ptr<xkb_keymap, decltype(&xkb_keymap_unref)> keymap(
        xkb_keymap_new_from_string(context.get(), text.c_str(), XKB_KEYMAP_FORMAT_TEXT_V1,
                                   XKB_KEYMAP_COMPILE_NO_FLAGS),
        xkb_keymap_unref);
    if (!keymap) return;
    const xkb_mod_mask_t shift = 1u << xkb_keymap_mod_get_index(keymap.get(), XKB_MOD_NAME_SHIFT);
    for (xkb_keycode_t code = xkb_keymap_min_keycode(keymap.get());
         code <= xkb_keymap_max_keycode(keymap.get()); ++code) {
        // The subtraction below is unsigned and would wrap for these; code 38, for example,
        // becomes 30.
        if (code < 8) continue;
        const xkb_level_index_t levels = xkb_keymap_num_levels_for_key(keymap.get(), code, 0);
        for (xkb_level_index_t level = 0; level < levels; ++level) {
            xkb_mod_mask_t masks[4];
            const std::size_t maskCount =
                xkb_keymap_key_get_mods_for_level(keymap.get(), code, 0, level, masks, 4);
            // Plain keys and Shift only: other levels need modifiers the user may lack.
            std::optional<bool> withShift;
            // Several modifier sets may reach one level; the first that is empty or Shift alone
            // decides, and a level with neither is left out.
            for (std::size_t m = 0; m < maskCount && !withShift; ++m) {
                if (masks[m] == 0)
                    withShift = false;
                else if (masks[m] == shift)
                    withShift = true;
            }
            if (!withShift) continue;
            const xkb_keysym_t* syms = nullptr;
            const int symCount =
                xkb_keymap_key_get_syms_by_level(keymap.get(), code, 0, level, &syms);
            for (int s = 0; s < symCount; ++s) {
                // The first place found is the one a keyboard would type: lower codes first,
                // plain before shifted.
                places_.try_emplace(syms[s], KeyPlace{code - 8, *withShift});
            }
        }
    }
}

std::optional<KeyPlace> KeymapIndex::find(std::uint32_t keysym) const {
    const auto it = places_.find(keysym);
    if (it == places_.end()) return std::nullopt;
    return it->second;
}

}  // namespace orvoca::automation
