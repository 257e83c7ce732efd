// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Pasting text into the active window through the clipboard, with the keys that window's
// program takes for a paste.

#include <string>
#include <string_view>

#include "commands/automation_binding.h"
#include "platform/clipboard.h"

namespace orvoca {

struct PasteKeys {
    std::string keys;            // in the key syntax
    bool fromSelection = false;  // pastes the primary selection, not the clipboard
};

// By the class of the window (WM_CLASS): terminals take Ctrl+Shift+V, xterm and its kin
// Shift+Insert (the primary selection), every other program Ctrl+V.
PasteKeys pasteKeysFor(std::string_view windowClass);

enum class AfterPaste { KeepText, RestoreFormerText };

// Puts text where the active window pastes from and sends its paste keys. RestoreFormerText
// puts the former text back once the paste was served (or after a bounded wait); only text
// survives that.
void pasteIntoActiveWindow(const AutomationBinding& automation, Clipboard& clipboard,
                           const std::string& text, AfterPaste after);

}  // namespace orvoca
