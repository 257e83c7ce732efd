// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The tests' own connection to the X server, for looking at what the library did.

#include <optional>
#include <string>
#include <vector>

struct _XDisplay;

namespace orvoca::test {

// X types by value, so that tests need not see Xlib's macros.
using Window = unsigned long;
using KeySym = unsigned long;
inline constexpr Window kNoWindow = 0;
inline constexpr long kNormalState = 1;
inline constexpr long kIconicState = 3;

struct ScreenPoint {
    int x = 0;
    int y = 0;
};

class XObserver {
public:
    XObserver();
    ~XObserver();
    XObserver(const XObserver&) = delete;
    XObserver& operator=(const XObserver&) = delete;

    Window activeWindow() const;
    // Asks the window manager to activate w and waits until it is.
    bool activate(Window w) const;
    std::optional<long> wmState(Window w) const;  // NormalState, IconicState
    bool hasNetWmState(Window w, const char* state) const;
    bool isViewable(Window w) const;
    bool isManaged(Window w) const;  // listed in _NET_CLIENT_LIST
    // A top-level window of this connection with that title, never mapped, so never managed.
    Window createUnmappedWindow(const std::string& title) const;

    // The window's outer top-left corner (its frame included) and its own corner, on the screen.
    ScreenPoint frameCorner(Window w) const;
    ScreenPoint clientCorner(Window w) const;
    ScreenPoint pointer() const;
    void warpPointer(ScreenPoint to) const;

    std::vector<KeySym> keyboardMapping() const;
    std::vector<int> pressedKeycodes() const;
    // Presses or releases the key of a keysym name ("Shift_L") as a user would, and whether it
    // is down.
    void pressKey(const char* keysymName, bool down) const;
    bool isKeyDown(const char* keysymName) const;
    bool capsLockOn() const;

    // Physical (not XTest) slave devices, and whether another client holds a grab on one.
    std::vector<int> physicalDevices() const;
    bool isGrabbedElsewhere(int device) const;

private:
    _XDisplay* display_;
};

}  // namespace orvoca::test
