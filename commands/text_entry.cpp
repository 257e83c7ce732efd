// SPDX-License-Identifier: GPL-3.0-or-later
#include "commands/text_entry.h"

namespace orvoca {

// Enters text either as automation keys, with the key syntax's special characters wrapped in
// braces first, or by a clipboard paste of the unchanged text.
std::string keysTypingText(std::string_view text) {
    std::string keys;
    keys.reserve(text.size());
    for (const char c : text) {
        switch (c) {
            case '^':
            case '!':
            case '+':
            case '{':
            case '}':
            case '\\':
                // "a+b" becomes "a{+}b". Bytes of multi-byte UTF-8 characters never equal these
                // ASCII ones, so they pass unchanged.
                keys += '{';
                keys += c;
                keys += '}';
                break;
            default:
                keys += c;
        }
    }
    return keys;
}

void enterText(const AutomationBinding& automation, Clipboard& clipboard, TextRoute route,
               const std::string& text, AfterPaste after) {
    if (route == TextRoute::AutomationKeys) {
        automation.send(keysTypingText(text));
        return;
    }
    pasteIntoActiveWindow(automation, clipboard, text, after);
}

}  // namespace orvoca
