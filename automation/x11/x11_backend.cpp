// SPDX-License-Identifier: GPL-3.0-or-later
// Each operation runs one piece of work on the display connection.
#include "automation/x11/x11_backend.h"

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <string>

#include "automation/x11/caps_lock.h"
#include "automation/x11/input_block.h"
#include "automation/x11/key_typer.h"
#include "automation/x11/pointer.h"
#include "automation/x11/window_actions.h"
#include "automation/x11/window_finder.h"
#include "automation/x11/x_connection.h"
#include "automation/x11/x_properties.h"

namespace orvoca::automation {
namespace {

// The lookup and the action share one onDisplay() call, so no other call of the library can come
// between them. When no window matches, nothing happens and the caller is not told.
void withTitledWindow(std::string_view title, void (*action)(Display*, Window)) {
    onDisplay([&](Display* d, ConnectionState&) {
        if (auto w = findWindowByTitle(d, title)) action(d, *w);
    });
}

// The result stays empty when there is no display, no active window or no such property; callers
// cannot tell these cases apart.
std::string activeWindowText(std::optional<std::string> (*textOf)(Display*, Window)) {
    std::string text;
    onDisplay([&](Display* d, ConnectionState&) {
        if (auto active = activeWindow(d)) text = textOf(d, *active).value_or("");
    });
    return text;
}

class X11Backend final : public Backend {
public:
    std::string_view name() const override { return "x11"; }

    // The connection itself opens at each call that needs it, so a server that starts or
    // comes back later is still found.
    bool available() override {
        // Looks only at the environment and makes no connection; a DISPLAY set to nothing counts
        // as unset.
        const char* display = std::getenv("DISPLAY");
        return display != nullptr && *display != '\0';
    }

    Capabilities capabilities() override {
        Capabilities c;
        // Without a display the work does not run and the flags keep their defaults. Window
        // support is reported for any open connection, without asking whether a window manager
        // runs.
        onDisplay([&](Display*, ConnectionState& state) {
            c.keys = c.pointer = c.capsLock = state.features.xtest;
            c.inputBlock = state.features.xinput2;
            c.windows = true;
        });
        return c;
    }

    void sendKeys(const std::vector<KeyAction>& actions) override {
        onDisplay([&](Display* d, ConnectionState& state) {
            // Without XTest the keys are dropped silently; capabilities() is where a caller learns
            // this beforehand.
            if (state.features.xtest) typeKeys(d, state.keys, actions);
        });
    }

    Point pointerPosition() override {
        Point p;
        // The qualifier is needed: inside the class the bare name finds this member, which takes
        // no display, instead of the free function.
        onDisplay([&](Display* d, ConnectionState&) { p = automation::pointerPosition(d); });
        return p;
    }

    void click(Point position, MouseButton button) override {
        onDisplay([&](Display* d, ConnectionState& state) {
            // Every button other than Left is sent as button 3, the right one in X's usual
            // numbering.
            if (state.features.xtest)
                clickAt(d, position, button == MouseButton::Left ? Button1 : Button3);
        });
    }

    void setCapsLock(bool on) override {
        onDisplay([&](Display* d, ConnectionState& state) {
            if (state.features.xtest) automation::setCapsLock(d, state.keys, on);
        });
    }

    void blockInput(bool block) override {
        onDisplay([&](Display* d, ConnectionState& state) {
            if (!state.features.xinput2) return;
            if (block) {
                // The grabbed devices live in the connection's state, because blocking and
                // allowing are separate calls and the second must know what the first took. They
                // are forgotten with a lost connection.
                automation::blockInput(d, state.grabbedDevices);
            } else {
                allowInput(d, state.grabbedDevices);
            }
        });
    }

    void minimizeAll() override {
        onDisplay([](Display* d, ConnectionState&) { minimizeAllWindows(d); });
    }
    void maximize(std::string_view title) override { withTitledWindow(title, maximizeWindow); }
    void minimize(std::string_view title) override { withTitledWindow(title, minimizeWindow); }
    void close(std::string_view title) override { withTitledWindow(title, closeWindow); }

    void hide(std::string_view title) override {
        onDisplay([&](Display* d, ConnectionState& state) {
            if (auto w = findWindowByTitle(d, title)) {
                // The window has to be found before it is hidden, since the search covers managed
                // windows only.
                hideWindow(d, *w);
                // A hidden window is no longer managed; showing it again finds it here.
                std::erase(state.hiddenWindows, *w);
                // Erasing first keeps each window in the list once, with the latest at the back:
                // after A, B, hiding A again gives B, A.
                state.hiddenWindows.push_back(*w);
            }
        });
    }

    void show(std::string_view title) override {
        onDisplay([&](Display* d, ConnectionState& state) {
            // Hidden windows are searched first, so one hidden here wins over a visible window
            // with the same title. The managed windows are the fallback, for windows the library
            // did not hide.
            auto w = findHiddenWindowByTitle(d, state.hiddenWindows, title);
            if (w) {
                std::erase(state.hiddenWindows, *w);
            } else {
                w = findWindowByTitle(d, title);
            }
            if (w) showWindow(d, *w);
        });
    }

    std::string activeTitle() override { return activeWindowText(windowTitle); }
    std::string activeClass() override { return activeWindowText(windowClass); }
};

}  // namespace

// Creating the backend opens nothing. It has no fields of its own; what must last between calls is
// in ConnectionState.
std::unique_ptr<Backend> makeX11Backend() {
    return std::make_unique<X11Backend>();
}

}  // namespace orvoca::automation
