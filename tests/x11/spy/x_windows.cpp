// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/x11/spy/x_windows.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace orvoca::test {

// Without an X server d_ is null. The destructor allows for that; the other methods need an open
// display.
XWindows::XWindows() : d_(XOpenDisplay(nullptr)) {}

XWindows::~XWindows() {
    if (d_ != nullptr) XCloseDisplay(d_);
}

std::optional<std::pair<unsigned long, std::string>> XWindows::findByTitlePrefix(
    const std::string& prefix) {
    // The list is read anew on each call, in the window manager's order. A window without a
    // readable title counts as having an empty one, which no non-empty prefix matches.
    for (unsigned long w : managed()) {
        std::string t = title(w);
        if (t.rfind(prefix, 0) == 0) return std::pair{w, std::move(t)};
    }
    return std::nullopt;
}

std::string XWindows::title(unsigned long w) {
    Atom type = None;
    int format = 0;
    unsigned long items = 0, after = 0;
    unsigned char* data = nullptr;
    std::string result;
    // The length is in units of four bytes, so at most 16384 bytes of a title are read.
    if (XGetWindowProperty(d_, w, XInternAtom(d_, "_NET_WM_NAME", False), 0, 4096, False,
                           XInternAtom(d_, "UTF8_STRING", False), &type, &format, &items, &after,
                           &data) == Success &&
        data != nullptr && format == 8) {
        result.assign(reinterpret_cast<char*>(data), items);
    }
    if (data != nullptr) XFree(data);
    return result;
}

void XWindows::close(unsigned long w) {
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = w;
    event.xclient.message_type = XInternAtom(d_, "_NET_CLOSE_WINDOW", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = CurrentTime;
    // Source indication 2 marks the request as a direct user action, as from a pager. The window
    // manager receives it through the root window with the two masks below.
    event.xclient.data.l[1] = 2;
    XSendEvent(d_, DefaultRootWindow(d_), False, SubstructureRedirectMask | SubstructureNotifyMask,
               &event);
    // Sends the request without waiting for an answer, so the window may still be there on return
    // and callers have to poll for its end.
    XFlush(d_);
}

// The grab belongs to this connection: it keeps other clients from grabbing the pointer until
// releasePointer is called on the same object or its display is closed.
bool XWindows::holdPointer() {
    return XGrabPointer(d_, DefaultRootWindow(d_), False, ButtonPressMask | ButtonReleaseMask,
                        GrabModeAsync, GrabModeAsync, None, None, CurrentTime) == GrabSuccess;
}

void XWindows::releasePointer() {
    XUngrabPointer(d_, CurrentTime);
    XFlush(d_);
}

// Finds out by trying to grab the keyboard itself; any refusal counts as held. A grab made on this
// same connection would not be noticed.
bool XWindows::keyboardHeld() {
    if (XGrabKeyboard(d_, DefaultRootWindow(d_), False, GrabModeAsync, GrabModeAsync,
                      CurrentTime) != GrabSuccess)
        return true;
    XUngrabKeyboard(d_, CurrentTime);
    // Without the flush the release could sit in the output buffer, and this probe would itself
    // keep the keyboard from the program being waited for.
    XFlush(d_);
    return false;
}

std::vector<unsigned long> XWindows::managed() {
    Atom type = None;
    int format = 0;
    unsigned long items = 0, after = 0;
    unsigned char* data = nullptr;
    std::vector<unsigned long> result;
    if (XGetWindowProperty(d_, DefaultRootWindow(d_), XInternAtom(d_, "_NET_CLIENT_LIST", False), 0,
                           1024, False, XA_WINDOW, &type, &format, &items, &after,
                           &data) == Success &&
        data != nullptr && format == 32) {
        // Xlib hands out 32-bit property items as an array of long, even where long has 64 bits,
        // so the data must not be read as 32-bit integers.
        const auto* ids = reinterpret_cast<const unsigned long*>(data);
        result.assign(ids, ids + items);
    }
    if (data != nullptr) XFree(data);
    return result;
}

}  // namespace orvoca::test
