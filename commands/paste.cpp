// SPDX-License-Identifier: GPL-3.0-or-later
#include "commands/paste.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace orvoca {
namespace {

// A paste that is served at all is served well within this; a window that never asks (it
// ignores the keys) holds the restore up no longer.
constexpr std::chrono::milliseconds kPasteServedLimit{1000};

// The four-iterator std::equal also compares lengths, so "xterm" equals "XTerm" but not "UXTerm".
// The casts are needed because std::tolower is undefined for negative char values other than EOF.
bool equalIgnoringCase(std::string_view a, std::string_view b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) ==
               std::tolower(static_cast<unsigned char>(y));
    });
}

}  // namespace

// Matches the whole class name and falls back to "^v", also for the empty class that comes back
// when no window is active or the library lacks the function.
PasteKeys pasteKeysFor(std::string_view windowClass) {
    static constexpr std::array<std::string_view, 4> kSelectionTerminals{"XTerm", "UXTerm", "URxvt",
                                                                         "Rxvt"};
    static constexpr std::array<std::string_view, 14> kTerminals{
        "Gnome-terminal", "gnome-terminal-server",
        "konsole",        "Xfce4-terminal",
        "Mate-terminal",  "Lxterminal",
        "qterminal",      "Terminator",
        "Tilix",          "kitty",
        "Alacritty",      "Terminology",
        "Guake",          "org.wezfurlong.wezterm"};
    const auto is = [&](std::string_view name) { return equalIgnoringCase(name, windowClass); };
    if (std::any_of(kSelectionTerminals.begin(), kSelectionTerminals.end(), is))
        return {"+{INSERT}", true};
    if (std::any_of(kTerminals.begin(), kTerminals.end(), is)) return {"^+v", false};
    return {"^v", false};
}

void pasteIntoActiveWindow(const AutomationBinding& automation, Clipboard& clipboard,
                           const std::string& text, AfterPaste after) {
    // Asked once, up front, so that reading, writing and the keys sent all go by the same one of
    // the two buffers.
    const PasteKeys paste = pasteKeysFor(automation.winGetActiveClass());
    const auto textNow = [&] {
        return paste.fromSelection ? clipboard.selectionText() : clipboard.text();
    };
    const auto put = [&](std::string_view t) {
        if (paste.fromSelection) {
            clipboard.setSelectionText(t);
        } else {
            clipboard.setText(t);
        }
    };
    // Read before put overwrites it; with KeepText nothing is restored, so nothing is read.
    const std::string former = after == AfterPaste::RestoreFormerText ? textNow() : std::string();
    put(text);
    automation.send(paste.keys);
    if (after == AfterPaste::KeepText) return;
    // The window fetches the text only after it handles the keys, so restoring at once could make
    // it paste the former text. When the limit passes, the restore goes ahead anyway.
    clipboard.waitUntilRead(kPasteServedLimit);
    put(former);
}

}  // namespace orvoca
