// SPDX-License-Identifier: GPL-3.0-or-later
#include "control/x11/x_connection.h"

#include <X11/extensions/XInput2.h>
#include <X11/extensions/XTest.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <mutex>

namespace orvoca::control {
namespace {

// Thrown out of Xlib when the connection breaks: Xlib would end the process if its exit
// handler returned, so the handler leaves by exception and the connection is abandoned.
struct ConnectionLost {};

std::mutex callMutex;
Display* display = nullptr;
ConnectionState state;

void onConnectionLost(Display*, void*) {
    throw ConnectionLost{};
}
int onIoError(Display*) {
    return 0;
}
int onProtocolError(Display*, XErrorEvent*) {
    return 0;
}

// The handlers are process-wide; ours are in place only while a call runs, so the host
// program's own handlers stay untouched otherwise.
class HandlerScope {
public:
    HandlerScope()
        : previousError_(XSetErrorHandler(onProtocolError)),
          previousIo_(XSetIOErrorHandler(onIoError)) {}
    ~HandlerScope() {
        XSetErrorHandler(previousError_);
        XSetIOErrorHandler(previousIo_);
    }
    HandlerScope(const HandlerScope&) = delete;
    HandlerScope& operator=(const HandlerScope&) = delete;

private:
    XErrorHandler previousError_;
    XIOErrorHandler previousIo_;
};

// Whether the server has closed the socket, found without a request (a request on a dead
// connection would end in Xlib's fatal I/O error path).
bool serverHasGone(Display* d) {
    pollfd p{ConnectionNumber(d), POLLIN | POLLRDHUP, 0};
    if (poll(&p, 1, 0) <= 0) return false;
    if ((p.revents & (POLLHUP | POLLERR | POLLRDHUP)) != 0) return true;
    char byte = 0;
    return recv(p.fd, &byte, 1, MSG_PEEK | MSG_DONTWAIT) == 0;
}

// The Display of a broken connection cannot be closed through Xlib (that talks to the
// server); its socket is closed and the rest is left behind.
void abandon() {
    if (display != nullptr) close(ConnectionNumber(display));
    display = nullptr;
    state = ConnectionState{};
}

ServerFeatures probe(Display* d) {
    ServerFeatures features;
    int event = 0, error = 0, major = 0, minor = 0;
    features.xtest = XTestQueryExtension(d, &event, &error, &major, &minor) == True;
    int opcode = 0;
    if (XQueryExtension(d, "XInputExtension", &opcode, &event, &error) == True) {
        major = 2;
        minor = 0;
        features.xinput2 = XIQueryVersion(d, &major, &minor) == Success;
    }
    return features;
}

Display* connected() {
    if (display != nullptr && serverHasGone(display)) abandon();
    if (display == nullptr) {
        display = XOpenDisplay(nullptr);
        if (display == nullptr) return nullptr;
        XSetIOErrorExitHandler(display, onConnectionLost, nullptr);
        state.features = probe(display);
    }
    // Events nobody asked for (keyboard mapping changes) are read off so they never pile up.
    while (XPending(display) > 0) {
        XEvent event;
        XNextEvent(display, &event);
    }
    return display;
}

// The connection ends with the library: when the program unloads it or exits.
struct CloseAtUnload {
    CloseAtUnload() = default;
    CloseAtUnload(const CloseAtUnload&) = delete;
    CloseAtUnload& operator=(const CloseAtUnload&) = delete;
    ~CloseAtUnload() {
        std::lock_guard lock(callMutex);
        if (display == nullptr) return;
        if (serverHasGone(display)) {
            abandon();
            return;
        }
        HandlerScope handlers;
        try {
            XCloseDisplay(display);
        } catch (const ConnectionLost&) {
            // Gone while closing: nothing is left to give back.
        }
        display = nullptr;
    }
} closeAtUnload;

}  // namespace

void onDisplay(const std::function<void(Display*, ConnectionState&)>& work) {
    std::lock_guard lock(callMutex);
    HandlerScope handlers;
    try {
        Display* d = connected();
        if (d == nullptr) return;
        try {
            work(d, state);
        } catch (const ConnectionLost&) {
            throw;
        } catch (...) {
            // A failed call (out of memory) ends here; the C interface never throws.
        }
        XSync(d, False);
    } catch (const ConnectionLost&) {
        abandon();
    }
}

}  // namespace orvoca::control
