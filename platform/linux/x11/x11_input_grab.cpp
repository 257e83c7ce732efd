// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/linux/x11/x11_input_grab.h"

// Qt first: Xlib's macros (Bool, Status) break Qt's headers.
#include <QGuiApplication>
#include <QWindow>

#include <X11/Xlib.h>

namespace orvoca {

bool grabKeyboardAndPointer(QWindow& window) {
    auto* x11 = qGuiApp != nullptr ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>()
                                   : nullptr;
    Display* display = x11 != nullptr ? x11->display() : nullptr;
    if (display == nullptr || !window.setKeyboardGrabEnabled(true)) return false;
    // On Qt's own connection, so that the clicks reach the window as Qt's events.
    const unsigned int events = ButtonPressMask | ButtonReleaseMask | ButtonMotionMask |
                                EnterWindowMask | LeaveWindowMask | PointerMotionMask;
    return XGrabPointer(display, static_cast<Window>(window.winId()), False, events, GrabModeAsync,
                        GrabModeAsync, None, None, CurrentTime) == GrabSuccess;
}

}  // namespace orvoca
