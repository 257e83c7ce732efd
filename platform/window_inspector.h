// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the window-information tool reads from the desktop: the pointer, the top-level window
// under it, and the active window that mouse commands count their coordinates from.

#include <optional>
#include <string>

namespace orvoca {

struct DesktopPoint {
    int x = 0;
    int y = 0;
    bool operator==(const DesktopPoint&) const = default;
};

struct InspectedWindow {
    unsigned long id = 0;
    std::string title;      // UTF-8; empty when it has none
    std::string className;  // the class part of its class hint
    std::optional<long> processId;
    std::string processName;  // empty when unknown
};

struct PointerReading {
    // Nothing where the desktop does not tell programs where the pointer is (Wayland).
    std::optional<DesktopPoint> onScreen;
    // Relative to the active window's outer top-left corner (its frame included), as mouse
    // commands count; the screen's corner when no window is active.
    DesktopPoint relative;
    std::optional<InspectedWindow> underPointer;
    std::optional<InspectedWindow> active;
};

class WindowInspector {
public:
    virtual ~WindowInspector() = default;
    // Nothing when the desktop cannot be asked. The window `ignored` (and its frame) is looked
    // through, so a tool never reports itself.
    virtual std::optional<PointerReading> read(unsigned long ignored) = 0;
    // False where the desktop cannot tell the window under the pointer (a Wayland compositor
    // tells only the active one): readings then have no underPointer.
    virtual bool knowsWindowUnderPointer() const { return true; }
};

}  // namespace orvoca
