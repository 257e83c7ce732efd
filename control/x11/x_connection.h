// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The library's one X display connection: opened when a call first needs it, dropped and
// opened again when the server has gone. Every exported call runs through onDisplay().

#include <X11/Xlib.h>

#include <functional>
#include <vector>

namespace orvoca::control {

// What one connection has found out about its server.
struct ServerFeatures {
    bool xtest = false;
    bool xinput2 = false;
};

// Per-connection state that must be forgotten with the connection.
struct ConnectionState {
    ServerFeatures features;
    std::vector<int> grabbedDevices;  // input block in force
};

// Runs work with the display and the connection's state, under the library's lock and with
// error handlers that ignore protocol errors (a window that vanished under a request) and
// turn a lost server into an abandoned connection. Without a display work does not run.
// Never throws.
void onDisplay(const std::function<void(Display*, ConnectionState&)>& work);

}  // namespace orvoca::control
