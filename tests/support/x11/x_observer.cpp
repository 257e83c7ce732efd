// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/support/x11/x_observer.h"

#include <X11/Xlib.h>

#include <X11/XKBlib.h>
#include <X11/Xatom.h>
#include <X11/extensions/XInput2.h>
#include <X11/extensions/XTest.h>

#include <algorithm>
#include <stdexcept>
#include <string_view>

#include "tests/support/x11/wait_until.h"

namespace orvoca::test {
namespace {

// Queries the X server over its own connection about windows, the pointer, the keyboard and input
// devices, and sends it a few requests on a test's behalf. What the window manager publishes is
// read through longs(), which gives an empty list for a missing property; the active window, the
// client list, window states and frame sizes build on it. X errors are swallowed, so a query on a
// vanished window ends in an empty or default answer. Xlib buffers requests, so methods that
// change something flush or sync before returning.
std::vector<unsigned long> longs(Display* d, Window w, const char* name, Atom type) {
    Atom actual = None;
    int format = 0;
    unsigned long items = 0, after = 0;
    unsigned char* data = nullptr;
    std::vector<unsigned long> values;
    // The length counts 32-bit units, so at most 1024 values are read. A property of another type
    // than asked for yields no items.
    if (XGetWindowProperty(d, w, XInternAtom(d, name, False), 0, 1024, False, type, &actual,
                           &format, &items, &after, &data) == Success &&
        data != nullptr) {
        if (format == 32) {
            // Xlib hands out format 32 items as C longs, even where a long has 64 bits, so a
            // 32-bit element type would misread them.
            const auto* v = reinterpret_cast<const unsigned long*>(data);
            values.assign(v, v + items);
        }
        XFree(data);
    }
    return values;
}

// Xlib's default handler ends the process on an X error. A handler is set for the whole process,
// not for one display.
int quietErrors(Display*, XErrorEvent*) {
    return 0;
}

}  // namespace

XObserver::XObserver() : display_(XOpenDisplay(nullptr)) {
    if (display_ == nullptr) throw std::runtime_error("no X display");
    XSetErrorHandler(quietErrors);  // windows the tests close may vanish under a query
    int major = 2, minor = 0;
    // The server must be told which XInput 2 version the client speaks before the XI calls further
    // down.
    XIQueryVersion(display_, &major, &minor);
}

XObserver::~XObserver() {
    XCloseDisplay(display_);
}

Window XObserver::activeWindow() const {
    const auto v = longs(display_, DefaultRootWindow(display_), "_NET_ACTIVE_WINDOW", XA_WINDOW);
    return v.empty() ? None : v[0];
}

bool XObserver::activate(Window w) const {
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = w;
    event.xclient.message_type = XInternAtom(display_, "_NET_ACTIVE_WINDOW", False);
    event.xclient.format = 32;
    // In EWMH, source 2 marks the request as coming from a pager, that is, from a direct user
    // action.
    event.xclient.data.l[0] = 2;
    event.xclient.data.l[1] = CurrentTime;
    // Window managers listen on the root window with these masks, so the message goes there and
    // not to w.
    XSendEvent(display_, DefaultRootWindow(display_), False,
               SubstructureRedirectMask | SubstructureNotifyMask, &event);
    XFlush(display_);
    // The window manager acts in its own time and may refuse, so success is read back from the
    // property it maintains.
    return waitUntil([&] { return activeWindow() == w; });
}

std::optional<long> XObserver::wmState(Window w) const {
    // The property's type is an atom with the same name as the property. Its first value is the
    // state; a window without the property gives nullopt.
    const auto v = longs(display_, w, "WM_STATE", XInternAtom(display_, "WM_STATE", False));
    if (v.empty()) return std::nullopt;
    return static_cast<long>(v[0]);
}

bool XObserver::hasNetWmState(Window w, const char* state) const {
    const auto v = longs(display_, w, "_NET_WM_STATE", XA_ATOM);
    return std::find(v.begin(), v.end(), XInternAtom(display_, state, False)) != v.end();
}

bool XObserver::isViewable(Window w) const {
    XWindowAttributes attributes{};
    return XGetWindowAttributes(display_, w, &attributes) != 0 &&
           attributes.map_state == IsViewable;
}

bool XObserver::isManaged(Window w) const {
    const auto v = longs(display_, DefaultRootWindow(display_), "_NET_CLIENT_LIST", XA_WINDOW);
    return std::find(v.begin(), v.end(), w) != v.end();
}

ScreenPoint XObserver::clientCorner(Window w) const {
    ScreenPoint p;
    Window child = None;
    // Translating the window's own origin gives its place on the screen even when the window
    // manager has put it inside a frame.
    XTranslateCoordinates(display_, w, DefaultRootWindow(display_), 0, 0, &p.x, &p.y, &child);
    return p;
}

ScreenPoint XObserver::frameCorner(Window w) const {
    const ScreenPoint client = clientCorner(w);
    const auto extents = longs(display_, w, "_NET_FRAME_EXTENTS", XA_CARDINAL);
    if (extents.size() != 4) return client;
    // The extents are ordered left, right, top, bottom. A client at (110, 130) with extents 5, 5,
    // 25, 5 has its frame corner at (105, 105).
    return {client.x - static_cast<int>(extents[0]), client.y - static_cast<int>(extents[2])};
}

ScreenPoint XObserver::pointer() const {
    Window root = None, child = None;
    ScreenPoint p;
    int wx = 0, wy = 0;
    unsigned mask = 0;
    XQueryPointer(display_, DefaultRootWindow(display_), &root, &child, &p.x, &p.y, &wx, &wy,
                  &mask);
    return p;
}

void XObserver::warpPointer(ScreenPoint to) const {
    XWarpPointer(display_, None, DefaultRootWindow(display_), 0, 0, 0, 0, to.x, to.y);
    // Waits until the server has handled the warp, so a following pointer() sees the new place.
    XSync(display_, False);
}

std::vector<KeySym> XObserver::keyboardMapping() const {
    int first = 0, last = 0, per = 0;
    XDisplayKeycodes(display_, &first, &last);
    KeySym* map =
        XGetKeyboardMapping(display_, static_cast<KeyCode>(first), last - first + 1, &per);
    // The map holds per keysyms for each keycode in turn: keycodes 8 to 255 with 7 each make 248 *
    // 7 = 1736 entries. Two snapshots can be compared directly.
    std::vector<KeySym> result(map, map + static_cast<std::ptrdiff_t>(last - first + 1) * per);
    XFree(map);
    return result;
}

std::vector<int> XObserver::pressedKeycodes() const {
    char keys[32];
    XQueryKeymap(display_, keys);
    std::vector<int> pressed;
    // One bit for each keycode: code 38 is bit 6 of byte 4.
    for (int code = 0; code < 256; ++code)
        if (keys[code / 8] & (1 << (code % 8))) pressed.push_back(code);
    return pressed;
}

Window XObserver::createUnmappedWindow(const std::string& title) const {
    const Window w =
        XCreateSimpleWindow(display_, DefaultRootWindow(display_), 0, 0, 50, 50, 0, 0, 0);
    const auto* bytes = reinterpret_cast<const unsigned char*>(title.data());
    XChangeProperty(display_, w, XInternAtom(display_, "_NET_WM_NAME", False),
                    XInternAtom(display_, "UTF8_STRING", False), 8, PropModeReplace, bytes,
                    static_cast<int>(title.size()));
    XSync(display_, False);
    // The window is never mapped here, and it lasts until it is destroyed or this connection
    // closes.
    return w;
}

void XObserver::pressKey(const char* keysymName, bool down) const {
    // Fakes the key that carries the keysym, without adding Shift. A key pressed with down true
    // stays down until a second call releases it.
    XTestFakeKeyEvent(display_, XKeysymToKeycode(display_, XStringToKeysym(keysymName)),
                      down ? True : False, CurrentTime);
    XSync(display_, False);
}

bool XObserver::isKeyDown(const char* keysymName) const {
    // A keysym on no key gives code 0. X keycodes start at 8, so the answer is then false.
    const int code = XKeysymToKeycode(display_, XStringToKeysym(keysymName));
    const auto pressed = pressedKeycodes();
    return std::find(pressed.begin(), pressed.end(), code) != pressed.end();
}

bool XObserver::capsLockOn() const {
    XkbStateRec state{};
    XkbGetState(display_, XkbUseCoreKbd, &state);
    // Only locked modifiers count.
    return (state.locked_mods & LockMask) != 0;
}

std::vector<int> XObserver::physicalDevices() const {
    int count = 0;
    XIDeviceInfo* devices = XIQueryDevice(display_, XIAllDevices, &count);
    std::vector<int> ids;
    for (int i = 0; i < count; ++i) {
        // Master devices are left out, and so are the XTEST slaves, through which the server
        // delivers faked input.
        const bool slave = devices[i].use == XISlavePointer || devices[i].use == XISlaveKeyboard;
        if (slave && std::string_view(devices[i].name).find("XTEST") == std::string_view::npos)
            ids.push_back(devices[i].deviceid);
    }
    XIFreeDeviceInfo(devices);
    return ids;
}

bool XObserver::isGrabbedElsewhere(int device) const {
    unsigned char bits[XIMaskLen(XI_LASTEVENT)] = {};
    XIEventMask mask{device, sizeof bits, bits};
    // The grab is a probe with an empty event mask. It succeeds if no other client holds the
    // device, and is then released at once so that input keeps flowing.
    const Status status = XIGrabDevice(display_, device, DefaultRootWindow(display_), CurrentTime,
                                       None, XIGrabModeAsync, XIGrabModeAsync, False, &mask);
    if (status == GrabSuccess) XIUngrabDevice(display_, device, CurrentTime);
    XSync(display_, False);
    // Other failures, such as an invalid time or a frozen device, do not count as grabbed.
    return status == AlreadyGrabbed;
}

}  // namespace orvoca::test
