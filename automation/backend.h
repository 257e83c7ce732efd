// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One way of reaching the desktop (X11, a Wayland compositor's own route, or none). The exported
// functions check their arguments and forward to the back end chosen at the first call;
// whatever a back end cannot do where it runs, it does nothing for.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "automation/key_syntax.h"

namespace orvoca::automation {

// Relative to the active window's outer top-left corner, or to the screen without one.
struct Point {
    int x = 0;
    int y = 0;
};

enum class MouseButton : std::uint8_t { Left, Right };

// What a back end can do where it runs.
struct Capabilities {
    bool keys = false;        // key syntax, text and shortcuts
    bool pointer = false;     // pointer position and clicks
    bool capsLock = false;    // setting Caps Lock outright
    bool inputBlock = false;  // ignoring the user's keyboard and mouse
    bool windows = false;     // finding, changing and reading top-level windows
};

class Backend {
public:
    Backend() = default;
    Backend(const Backend&) = delete;
    Backend& operator=(const Backend&) = delete;
    virtual ~Backend() = default;

    // Short name for the debug line ("x11").
    virtual std::string_view name() const = 0;
    // Whether this session offers the back end's way at all; only an available one is chosen.
    virtual bool available() = 0;
    // May connect to find out; asked only for the debug line.
    virtual Capabilities capabilities() = 0;

    virtual void sendKeys(const std::vector<KeyAction>& actions) = 0;
    virtual Point pointerPosition() = 0;
    // Moves the pointer to position and clicks once.
    virtual void click(Point position, MouseButton button) = 0;
    virtual void setCapsLock(bool on) = 0;
    virtual void blockInput(bool block) = 0;

    // Windows are named by their whole title in the form handedOutTitle() gives.
    virtual void minimizeAll() = 0;
    virtual void maximize(std::string_view title) = 0;
    virtual void minimize(std::string_view title) = 0;
    virtual void close(std::string_view title) = 0;
    virtual void hide(std::string_view title) = 0;
    virtual void show(std::string_view title) = 0;
    // Empty without an active window.
    virtual std::string activeTitle() = 0;
    virtual std::string activeClass() = 0;
};

}  // namespace orvoca::automation
