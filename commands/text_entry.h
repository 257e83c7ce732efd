// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// How txt_ and dictated text reach the active window.

#include <cstdint>
#include <string>
#include <string_view>

#include "commands/automation_binding.h"
#include "commands/paste.h"
#include "platform/clipboard.h"

namespace orvoca {

enum class TextRoute : std::uint8_t {
    // Put on this program's clipboard and pasted with the window's paste keys: on X11 every
    // program fetches the clipboard from its owner.
    Clipboard,
    // Typed by the automation library, which pastes what the keyboard map cannot type through
    // the compositor's own clipboard and puts the former text back. On Wayland a program's
    // clipboard reaches others only while it has the keyboard, and the window typed into has it.
    AutomationKeys,
};

// The key syntax that types text as written: the syntax's own characters in braces.
std::string keysTypingText(std::string_view text);

// after applies to the Clipboard route; the library always puts the former text back.
void enterText(const AutomationBinding& automation, Clipboard& clipboard, TextRoute route,
               const std::string& text, AfterPaste after);

}  // namespace orvoca
