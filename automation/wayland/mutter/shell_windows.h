// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// GNOME Shell's windows through our extension windows@orvoca, which exports them on the
// session bus (org.orvoca.Windows at /org/orvoca/Windows of org.gnome.Shell).

#include <gio/gio.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace orvoca::automation {

struct ShellWindow {
    std::uint64_t id = 0;  // 0: no window
    std::string title;
    std::string wmClass;
    int x = 0, y = 0;  // the frame's top-left corner on the screen
};

class ShellWindows {
public:
    explicit ShellWindows(GDBusConnection* bus) : bus_(bus) {}

    // Whether the extension answers.
    bool present();
    // The active window (id 0 without one); nullopt when the extension does not answer.
    std::optional<ShellWindow> active();
    // The first window whose title as handed out equals title; 0 for none.
    std::uint64_t byTitle(std::string_view title);
    // action: "activate", "maximize", "minimize" or "close".
    void act(std::uint64_t id, const char* action);
    bool minimizeAll();
    // The pointer's position on the screen; nullopt when the extension does not answer.
    std::optional<std::pair<int, int>> pointer();

private:
    GDBusConnection* bus_;
};

// Said once when the extension is missing.
void sayShellExtensionMissing();

}  // namespace orvoca::automation
