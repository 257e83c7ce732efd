// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The library's one X display connection: opened when a call first needs it, dropped and
// opened again when the server has gone. Every exported call runs through onDisplay().

#include <X11/Xlib.h>

#include <functional>
#include <memory>
#include <vector>

#include "automation/held_key_guard.h"
#include "automation/x11/key_state.h"

namespace orvoca::automation {

// What one connection has found out about its server.
struct ServerFeatures {
    bool xtest = false;
    bool xinput2 = false;
};

// Per-connection state that must be forgotten with the connection.
struct ConnectionState {
    ServerFeatures features;
    std::vector<int> grabbedDevices;  // input block in force
    KeyState keys;
    std::shared_ptr<HeldKeyGuard> heldKeyGuard = std::make_shared<HeldKeyGuard>("orvoca-key-guard");
    std::vector<Window> hiddenWindows;  // hidden by this library, latest last
};

// Runs work with the display and the connection's state, under the library's lock and with
// error handlers that ignore protocol errors (a window that vanished under a request) and
// note a lost server, whose connection is closed after the work. Without a display work does
// not run. Never throws.
void onDisplay(const std::function<void(Display*, ConnectionState&)>& work);

// Whether the connection broke during the work that runs now. Xlib keeps taking requests then
// but builds large ones wrongly, so long work stops making requests once it is set.
bool connectionBroken();

}  // namespace orvoca::automation
