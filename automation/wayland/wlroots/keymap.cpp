// SPDX-License-Identifier: GPL-3.0-or-later
#include "automation/wayland/wlroots/keymap.h"

#include <xkbcommon/xkbcommon.h>

#include <algorithm>
#include <array>

#include "automation/keysyms.h"

namespace orvoca::automation {
namespace {

// Lays keysyms out on the keycodes 9 to 255 and writes the result as xkb text. The keys of
// fixedKeys() come first, then the extras, and a key's code follows from its position alone. find
// and text each work the code out from that position, so they must count the same way, or a key
// sent would type something other than the text declares. Reordering fixedKeys() moves the codes
// of the keys behind the change and, if its length changes, those of the extras too.
constexpr std::uint32_t kFirstKeycode = 9;  // evdev code 1; 0 means no key
// Keycodes beyond 255 do not reach X11 programs under XWayland.
constexpr std::uint32_t kLastKeycode = 255;

struct FixedKey {
    std::uint32_t plain = 0;
    std::uint32_t shifted = 0;  // 0: one level
};

// The fixed part, in keycode order: ASCII pairs as on a US keyboard, then the named keys.
const std::vector<FixedKey>& fixedKeys() {
    // Built on the first call and shared by all keymaps afterwards, which is what keeps the fixed
    // codes equal from one keymap to the next.
    static const std::vector<FixedKey> keys = [] {
        std::vector<FixedKey> list;
        // For printable ASCII the keysym equals the character code, so no table is needed. The 26
        // letters take keycodes 9 to 34, the 21 pairs below 35 to 55, and the named keys start at
        // 56.
        for (char32_t c = 'a'; c <= 'z'; ++c) list.push_back({c, c - 'a' + 'A'});
        constexpr std::array<std::pair<char, char>, 21> kPairs = {{
            {'1', '!'}, {'2', '@'},  {'3', '#'}, {'4', '$'}, {'5', '%'}, {'6', '^'}, {'7', '&'},
            {'8', '*'}, {'9', '('},  {'0', ')'}, {'-', '_'}, {'=', '+'}, {'[', '{'}, {']', '}'},
            {';', ':'}, {'\'', '"'}, {',', '<'}, {'.', '>'}, {'/', '?'}, {'`', '~'}, {'\\', '|'},
        }};
        for (const auto& [plain, shifted] : kPairs)
            list.push_back(
                {static_cast<std::uint32_t>(plain), static_cast<std::uint32_t>(shifted)});
        // Walks the enum by value from 0, so a NamedKey with a value above RightWin would get no
        // keycode.
        for (int k = 0; k <= static_cast<int>(NamedKey::RightWin); ++k) {
            const std::uint32_t keysym = namedKeySym(static_cast<NamedKey>(k));
            list.push_back({keysym, 0});  // Space among them: the ASCII space
        }
        return list;
    }();
    return keys;
}

std::string keysymName(std::uint32_t keysym) {
    char name[64];
    // A keysym without a name still has to leave a valid entry in the symbols list, and NoSymbol
    // is xkb's word for an empty level.
    if (xkb_keysym_get_name(keysym, name, sizeof name) < 0) return "NoSymbol";
    return name;
}

std::string keyName(std::uint32_t keycode) {
    // Keycode 56 becomes <I56>. The keycodes, symbols and modifier_map entries refer to one
    // another by this name.
    return "<I" + std::to_string(keycode) + ">";
}

bool isLockKey(std::uint32_t keysym) {
    return keysym == XKB_KEY_Caps_Lock || keysym == XKB_KEY_Num_Lock;
}

}  // namespace

std::size_t Keymap::room() {
    // The range holds 255 - 9 + 1 = 247 codes; letters and pairs use 47 of them, which leaves 200
    // less the number of named keys.
    return kLastKeycode - kFirstKeycode + 1 - fixedKeys().size();
}

Keymap::Keymap(std::vector<std::uint32_t> extras) : extras_(std::move(extras)) {
    // Cutting the list keeps every code within kLastKeycode; find returns nullopt for the keysyms
    // cut off.
    if (extras_.size() > room()) extras_.resize(room());
}

bool Keymap::inFixedPart(std::uint32_t keysym) const {
    const auto& keys = fixedKeys();
    return std::any_of(keys.begin(), keys.end(), [&](const FixedKey& k) {
        // Without the test for 0, asking for keysym 0 would match the absent second level of any
        // one-level key.
        return k.plain == keysym || (k.shifted != 0 && k.shifted == keysym);
    });
}

std::optional<KeyPlace> Keymap::find(std::uint32_t keysym) const {
    // The loop compares shifted without a test for 0, so a search for 0 has to end here.
    if (keysym == 0) return std::nullopt;
    const auto& keys = fixedKeys();
    for (std::size_t i = 0; i < keys.size(); ++i) {
        const auto keycode = static_cast<std::uint32_t>(kFirstKeycode + i);
        if (keys[i].plain == keysym) return KeyPlace{keycode, false};
        if (keys[i].shifted == keysym) return KeyPlace{keycode, true};
    }
    const auto extra = std::find(extras_.begin(), extras_.end(), keysym);
    if (extra == extras_.end()) return std::nullopt;
    return KeyPlace{
        static_cast<std::uint32_t>(kFirstKeycode + keys.size() + (extra - extras_.begin())), false};
}

std::string Keymap::text() const {
    const auto& keys = fixedKeys();
    std::string codes, symbols;
    std::string modifiers;
    const auto addKey = [&](std::uint32_t keycode, const std::string& levels, bool lockKey) {
        codes += "  " + keyName(keycode) + " = " + std::to_string(keycode) + ";\n";
        symbols += "  key " + keyName(keycode) + " { symbols[Group1] = [ " + levels + " ]";
        // An explicit action takes precedence over the one the included compatibility rules would
        // attach to the keysym, so a press is seen but locks nothing.
        if (lockKey) symbols += ", actions[Group1] = [ NoAction() ]";
        symbols += " };\n";
    };
    for (std::size_t i = 0; i < keys.size(); ++i) {
        const auto keycode = static_cast<std::uint32_t>(kFirstKeycode + i);
        std::string levels = keysymName(keys[i].plain);
        if (keys[i].shifted != 0) levels += ", " + keysymName(keys[i].shifted);
        addKey(keycode, levels, isLockKey(keys[i].plain));
        const char* modifier = nullptr;
        // VirtualKeyboard::modifierBit pairs the same five keysyms with the same real modifiers;
        // the two lists must change together, or the mask sent would disagree with the keymap.
        switch (keys[i].plain) {
            case XKB_KEY_Shift_L:
                modifier = "Shift";
                break;
            case XKB_KEY_Control_L:
                modifier = "Control";
                break;
            case XKB_KEY_Alt_L:
                modifier = "Mod1";
                break;
            case XKB_KEY_Super_L:
            case XKB_KEY_Super_R:
                modifier = "Mod4";
                break;
            default:
                break;
        }
        if (modifier != nullptr)
            modifiers +=
                "  modifier_map " + std::string(modifier) + " { " + keyName(keycode) + " };\n";
    }
    for (std::size_t i = 0; i < extras_.size(); ++i)
        addKey(static_cast<std::uint32_t>(kFirstKeycode + keys.size() + i), keysymName(extras_[i]),
               false);
    // The modifier_map lines go after the keys inside xkb_symbols, the section they belong to.
    return "xkb_keymap {\n"
           "xkb_keycodes \"orvoca\" {\n  minimum = 8;\n  maximum = " +
           std::to_string(kLastKeycode) + ";\n" + codes +
           "};\n"
           "xkb_types \"orvoca\" { include \"complete\" };\n"
           "xkb_compatibility \"orvoca\" { include \"complete\" };\n"
           "xkb_symbols \"orvoca\" {\n" +
           symbols + modifiers + "};\n};\n";
}

}  // namespace orvoca::automation
