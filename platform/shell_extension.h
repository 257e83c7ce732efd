// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Our GNOME Shell extension, through which the automation library reaches GNOME's windows (GNOME
// Shell tells programs nothing about them).

namespace orvoca {

inline constexpr const char* kWindowsExtension = "windows@orvoca";

enum class ExtensionState {
    NotHere,  // not a GNOME session on Wayland, its shell does not answer, or the extension
              // cannot run (made for another version, failed)
    Missing,  // the shell does not know it: not installed, or installed after the shell started
    Off,      // installed and turned off
    On,
};

}  // namespace orvoca
