// SPDX-License-Identifier: GPL-3.0-or-later
#include "automation/key_syntax.h"

#include <array>
#include <optional>
#include <string>

namespace orvoca::automation {
namespace {

// Turns key text into key actions in one pass from left to right. parseKeys gathers modifier
// prefixes, recognises the form of the next item (brace item, backslash escape, line break or
// plain character) and passes it with the modifiers to braceAction or characterAction. Brace names
// are looked up in the table of these entries first, then tried as a character code, then as a
// single character. An item without meaning comes back as an empty optional, which adds no action
// but still uses up the modifiers, so errors are not reported to the caller.
struct NameEntry {
    std::string_view name;
    KeyAction action;
};

using A = KeyAction;
using K = NamedKey;

// Brace names, upper case; matching ignores ASCII case.
const std::array kNames = {
    NameEntry{"ESC", A::typeKey(K::Escape)},
    NameEntry{"F1", A::typeKey(K::F1)},
    NameEntry{"F2", A::typeKey(K::F2)},
    NameEntry{"F3", A::typeKey(K::F3)},
    NameEntry{"F4", A::typeKey(K::F4)},
    NameEntry{"F5", A::typeKey(K::F5)},
    NameEntry{"F6", A::typeKey(K::F6)},
    NameEntry{"F7", A::typeKey(K::F7)},
    NameEntry{"F8", A::typeKey(K::F8)},
    NameEntry{"F9", A::typeKey(K::F9)},
    NameEntry{"F10", A::typeKey(K::F10)},
    NameEntry{"F11", A::typeKey(K::F11)},
    NameEntry{"F12", A::typeKey(K::F12)},
    NameEntry{"BACKSPACE", A::typeKey(K::Backspace)},
    NameEntry{"TAB", A::typeKey(K::Tab)},
    NameEntry{"ENTER", A::typeKey(K::Enter)},
    NameEntry{"SPACE", A::typeKey(K::Space)},
    NameEntry{"CAPSLOCK", A::typeKey(K::CapsLock)},
    NameEntry{"NUMLOCK", A::typeKey(K::NumLock)},
    NameEntry{"PRINTSCREEN", A::typeKey(K::PrintScreen)},
    NameEntry{"PAUSE", A::typeKey(K::Pause)},
    // Break is Ctrl with the Pause key on a PC keyboard.
    NameEntry{"CTRLBREAK", A::typeKey(K::Pause, kCtrl)},
    NameEntry{"INSERT", A::typeKey(K::Insert)},
    NameEntry{"DELETE", A::typeKey(K::Delete)},
    NameEntry{"HOME", A::typeKey(K::Home)},
    NameEntry{"END", A::typeKey(K::End)},
    NameEntry{"PGUP", A::typeKey(K::PageUp)},
    NameEntry{"PGDN", A::typeKey(K::PageDown)},
    NameEntry{"UP", A::typeKey(K::Up)},
    NameEntry{"DOWN", A::typeKey(K::Down)},
    NameEntry{"LEFT", A::typeKey(K::Left)},
    NameEntry{"RIGHT", A::typeKey(K::Right)},
    NameEntry{"NUMPAD0", A::typeKey(K::Numpad0)},
    NameEntry{"NUMPAD1", A::typeKey(K::Numpad1)},
    NameEntry{"NUMPAD2", A::typeKey(K::Numpad2)},
    NameEntry{"NUMPAD3", A::typeKey(K::Numpad3)},
    NameEntry{"NUMPAD4", A::typeKey(K::Numpad4)},
    NameEntry{"NUMPAD5", A::typeKey(K::Numpad5)},
    NameEntry{"NUMPAD6", A::typeKey(K::Numpad6)},
    NameEntry{"NUMPAD7", A::typeKey(K::Numpad7)},
    NameEntry{"NUMPAD8", A::typeKey(K::Numpad8)},
    NameEntry{"NUMPAD9", A::typeKey(K::Numpad9)},
    NameEntry{"NUMPADADD", A::typeKey(K::NumpadAdd)},
    NameEntry{"NUMPADSUB", A::typeKey(K::NumpadSub)},
    NameEntry{"NUMPADMULT", A::typeKey(K::NumpadMult)},
    NameEntry{"NUMPADDIV", A::typeKey(K::NumpadDiv)},
    NameEntry{"NUMPADDOT", A::typeKey(K::NumpadDot)},
    NameEntry{"CTRL", A::typeKey(K::Ctrl)},
    NameEntry{"ALT", A::typeKey(K::Alt)},
    NameEntry{"LWIN", A::typeKey(K::LeftWin)},
    NameEntry{"RWIN", A::typeKey(K::RightWin)},
    NameEntry{"CTRLDOWN", A::hold(K::Ctrl)},
    NameEntry{"ALTDOWN", A::hold(K::Alt)},
    NameEntry{"SHIFTDOWN", A::hold(K::Shift)},
    NameEntry{"LWINDOWN", A::hold(K::LeftWin)},
    NameEntry{"RWINDOWN", A::hold(K::RightWin)},
    NameEntry{"CTRLUP", A::release(K::Ctrl)},
    NameEntry{"ALTUP", A::release(K::Alt)},
    NameEntry{"SHIFTUP", A::release(K::Shift)},
    NameEntry{"LWINUP", A::release(K::LeftWin)},
    NameEntry{"RWINUP", A::release(K::RightWin)},
};

// Only a to z change, whatever the locale, so the bytes of multi-byte characters stay as they are.
char upper(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

// Only a is raised to upper case; b must be upper case already, as the table names and "ASC" are.
// A lower-case letter in a table name would never match.
bool equalsIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (upper(a[i]) != b[i]) return false;
    return true;
}

// The range 0xD800 to 0xDFFF is reserved for UTF-16 surrogates, which are not characters by
// themselves.
bool isValidCodePoint(char32_t c) {
    return c <= 0x10FFFF && (c < 0xD800 || c > 0xDFFF);
}

// One UTF-8 character at the front of text and its length; nothing for a broken sequence.
std::optional<std::pair<char32_t, std::size_t>> decodeUtf8(std::string_view text) {
    // Plain char may be signed, which would make bytes from 0x80 up negative and upset the
    // comparisons below. The text must not be empty, since byte 0 is read at once; both callers
    // make sure of that.
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(0);
    if (lead < 0x80) return std::pair{char32_t{lead}, std::size_t{1}};
    std::size_t length = 0;
    char32_t value = 0;
    // The high bits of the lead byte give the length, and its remaining bits start the value. A
    // continuation byte or 0xF8 and above cannot lead and ends in the last branch.
    if ((lead & 0xE0) == 0xC0) {
        length = 2;
        value = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3;
        value = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4;
        value = lead & 0x07;
    } else {
        return std::nullopt;
    }
    if (text.size() < length) return std::nullopt;
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(i) & 0xC0) != 0x80) return std::nullopt;
        // Each continuation byte adds six bits. For E2 82 AC the value goes from 0x2 to 0x82 to
        // 0x20AC, the euro sign.
        value = (value << 6) | (byte(i) & 0x3F);
    }
    // Indexed by length: the smallest value that needs that many bytes. It rejects overlong forms,
    // such as C0 80, which decodes to 0 although two bytes must give at least 0x80.
    constexpr char32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (value < kSmallest[length] || !isValidCodePoint(value)) return std::nullopt;
    return std::pair{value, length};
}

// The action that typing character c stands for, if any: line breaks and tabs are their
// keys, other control characters type nothing.
std::optional<KeyAction> characterAction(char32_t c, unsigned mods) {
    if (c == U'\n' || c == U'\r') return A::typeKey(K::Enter, mods);
    if (c == U'\t') return A::typeKey(K::Tab, mods);
    // The validity check matters for "{ASC n}", whose number has not been through decodeUtf8:
    // "{ASC 55296}" is 0xD800 and types nothing.
    if (c < 0x20 || c == 0x7F || !isValidCodePoint(c)) return std::nullopt;
    return A::typeCharacter(c, mods);
}

// "ASC n" with a decimal n: the character with that code.
std::optional<char32_t> ascCode(std::string_view name) {
    // At least one space must follow the letters, so "ASC65" is refused here, while "asc 65" and
    // "ASC  065" both give 65.
    if (name.size() < 4 || !equalsIgnoringCase(name.substr(0, 3), "ASC")) return std::nullopt;
    std::size_t i = 3;
    if (name[i] != ' ') return std::nullopt;
    while (i < name.size() && name[i] == ' ') ++i;
    if (i == name.size()) return std::nullopt;
    char32_t code = 0;
    for (; i < name.size(); ++i) {
        if (name[i] < '0' || name[i] > '9') return std::nullopt;
        code = code * 10 + static_cast<char32_t>(name[i] - '0');
        // Checked after every digit, so code is at most 0x10FFFF before the next multiplication
        // and cannot overflow, however many digits follow.
        if (code > 0x10FFFF) return std::nullopt;
    }
    return code;
}

// The action of the text between braces, if it names one.
std::optional<KeyAction> braceAction(std::string_view name, unsigned mods) {
    for (const auto& entry : kNames) {
        if (!equalsIgnoringCase(name, entry.name)) continue;
        KeyAction action = entry.action;
        // Modifiers are added to those the entry already has: "!{CTRLBREAK}" gets kAlt and kCtrl,
        // 3 in all. Hold and release actions take none, so in "+{CTRLDOWN}" the "+" has no effect.
        if (action.kind == KeyAction::Kind::TypeKey) action.modifiers |= mods;
        return action;
    }
    // A well-formed code is final even when its character types nothing, as with "{ASC 7}".
    if (auto code = ascCode(name)) return characterAction(*code, mods);
    // A single character in braces types itself: "{!}", "{#}", "{+}", "{^}".
    if (!name.empty()) {
        auto decoded = decodeUtf8(name);
        // The character must fill the whole name, so an unknown name such as "{ab}" does not type
        // its first letter.
        if (decoded && decoded->second == name.size()) return characterAction(decoded->first, mods);
    }
    return std::nullopt;
}

// Nothing is returned for any other character; parseKeys then types the backslash as itself and
// reads the next character as an item of its own. The letters are matched in lower case only.
std::optional<char32_t> escapedCharacter(char c) {
    switch (c) {
        case '\\':
            return U'\\';
        case ',':
            return U',';
        case '%':
            return U'%';
        case 'n':
            return U'\n';
        case 't':
            return U'\t';
        default:
            return std::nullopt;
    }
}

// The next place of one character at or after a position that only moves forward, found
// without looking at any byte twice: each "{" asks for the next "}" and "{".
class NextOf {
public:
    NextOf(std::string_view text, char c) : text_(text), c_(c) {}
    std::size_t from(std::size_t position) {
        // A found place stays right until position passes it. After a search without result,
        // searchedFrom_ remembers where it began, and no later position needs another one. Both
        // fields start at npos, so the first call always searches. Without this memory, a long run
        // of "{" with no "}" would be scanned to its end for each brace.
        if (found_ == std::string_view::npos ? position < searchedFrom_ : position > found_) {
            found_ = text_.find(c_, position);
            searchedFrom_ = position;
        }
        return found_;
    }

private:
    std::string_view text_;
    char c_;
    std::size_t searchedFrom_ = std::string_view::npos;
    std::size_t found_ = std::string_view::npos;
};

}  // namespace

std::vector<KeyAction> parseKeys(std::string_view text) {
    std::vector<KeyAction> actions;
    unsigned mods = 0;
    std::size_t i = 0;
    NextOf nextClose(text, '}');
    NextOf nextOpen(text, '{');
    // Each item ends the modifiers given before it, whether or not it types anything.
    const auto add = [&](std::optional<KeyAction> action) {
        if (action) actions.push_back(*action);
        mods = 0;
    };
    while (i < text.size()) {
        const char c = text[i];
        if (c == '^' || c == '!' || c == '+') {
            // Prefixes add up until the next item: "^+a" types a with kCtrl and kShift, 5 in all.
            // Repeating one changes nothing, and prefixes at the end of the text are dropped.
            mods |= c == '^' ? kCtrl : c == '!' ? kAlt : kShift;
            ++i;
        } else if (c == '{') {
            // The brace characters themselves are the only items that hold a brace.
            if (text.substr(i, 3) == "{{}" || text.substr(i, 3) == "{}}") {
                // This must come before the search for a closing brace, which in "{}}" would stop
                // at the first "}" and leave an empty name.
                add(characterAction(static_cast<unsigned char>(text[i + 1]), mods));
                i += 3;
                continue;
            }
            const std::size_t close = nextClose.from(i + 1);
            const std::size_t open = nextOpen.from(i + 1);
            if (close == std::string_view::npos ||
                (open != std::string_view::npos && open < close)) {
                // Unclosed: the item runs to the next brace item or the end.
                add(std::nullopt);
                // In "{a{b}" the next "{" at 2 comes before the "}" at 4, so "{a" is dropped and
                // reading resumes at 2, where "{b}" still counts.
                i = open == std::string_view::npos ? text.size() : open;
                continue;
            }
            // For "{ENTER}" at the start of the text, close is 6 and the name is the 5 bytes from
            // 1.
            add(braceAction(text.substr(i + 1, close - i - 1), mods));
            i = close + 1;
        } else if (c == '\\' && i + 1 < text.size() && escapedCharacter(text[i + 1])) {
            add(characterAction(*escapedCharacter(text[i + 1]), mods));
            i += 2;
        } else if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
            // Only the CR is skipped and the modifiers are kept, so a "^" before CR LF applies to
            // the single Enter that the LF gives.
            ++i;  // CR LF is one line break
        } else {
            // A "}" without an opening brace and a backslash that starts no escape also arrive
            // here and are typed as plain characters.
            const auto decoded = decodeUtf8(text.substr(i));
            add(decoded ? characterAction(decoded->first, mods) : std::nullopt);
            // After a broken sequence only one byte is skipped, so a good character right behind
            // it is still read.
            i += decoded ? decoded->second : 1;
        }
    }
    return actions;
}

}  // namespace orvoca::automation
