// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/linux/x11/x11_pointer_input.h"

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

namespace orvoca {
namespace {

// X numbers the buttons 1 left, 2 middle, 3 right, so the right one is Button3.
unsigned int buttonNumber(PointerButton button) {
    return button == PointerButton::Left ? Button1 : Button3;
}

class X11PointerInput final : public PointerInput {
public:
    explicit X11PointerInput(Display* d) : d_(d) {}
    ~X11PointerInput() override { XCloseDisplay(d_); }
    X11PointerInput(const X11PointerInput&) = delete;
    X11PointerInput& operator=(const X11PointerInput&) = delete;

    // x and y count from the root's corner. XQueryPointer gives False when the pointer is on
    // another screen of the display, which reads as no position.
    std::optional<DesktopPoint> position() override {
        Window root = None, child = None;
        int x = 0, y = 0, wx = 0, wy = 0;
        unsigned int mask = 0;
        if (XQueryPointer(d_, DefaultRootWindow(d_), &root, &child, &x, &y, &wx, &wy, &mask) ==
            False)
            return std::nullopt;
        return DesktopPoint{x, y};
    }
    void moveTo(DesktopPoint point) override {
        // The last argument of the XTest calls is a delay in milliseconds; CurrentTime is 0, so
        // the event happens without waiting.
        XTestFakeMotionEvent(d_, DefaultScreen(d_), point.x, point.y, CurrentTime);
        // Each step reaches the server at once: a press that follows lands where this points.
        XSync(d_, False);
    }
    // The button stays down until release() is called with the same button; moves in between make
    // a drag.
    void press(PointerButton button) override {
        XTestFakeButtonEvent(d_, buttonNumber(button), True, CurrentTime);
        XSync(d_, False);
    }
    void release(PointerButton button) override {
        XTestFakeButtonEvent(d_, buttonNumber(button), False, CurrentTime);
        XSync(d_, False);
    }

private:
    Display* d_;
};

}  // namespace

std::unique_ptr<PointerInput> connectX11PointerInput() {
    Display* d = XOpenDisplay(nullptr);
    if (d == nullptr) return nullptr;
    int event = 0, error = 0, major = 0, minor = 0;
    // The four outputs are required by the call, but only its result matters here.
    if (!XTestQueryExtension(d, &event, &error, &major, &minor)) {
        // No object owns the connection yet, so it is closed by hand.
        XCloseDisplay(d);
        return nullptr;
    }
    return std::make_unique<X11PointerInput>(d);
}

}  // namespace orvoca
