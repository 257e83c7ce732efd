// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/linux/x11/x11_active_window_watch.h"

// Qt first: Xlib's macros (Bool, Status) break Qt's headers.
#include <QSocketNotifier>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace orvoca {
namespace {

// The active window may be gone before we read its class; that error is expected.
int ignoreError(Display*, XErrorEvent*) {
    // Xlib ignores this value; the failed call itself still reports failure through its own
    // result, which the callers check.
    return 0;
}

// Owns its connection. active_ holds the last window reported or seen at the start, and the
// handler runs only when a reading differs from it.
class X11ActiveWindowWatch final : public ActiveWindowWatch {
public:
    explicit X11ActiveWindowWatch(Display* d)
        : d_(d),
          activeAtom_(XInternAtom(d, "_NET_ACTIVE_WINDOW", False)),
          notifier_(ConnectionNumber(d), QSocketNotifier::Read) {
        // Selected before the first reading, so that a change between the two still arrives as an
        // event.
        XSelectInput(d_, DefaultRootWindow(d_), PropertyChangeMask);
        XFlush(d_);
        active_ = readActiveWindow();
        QObject::connect(&notifier_, &QSocketNotifier::activated, [this] { readEvents(); });
    }
    ~X11ActiveWindowWatch() override { XCloseDisplay(d_); }
    X11ActiveWindowWatch(const X11ActiveWindowWatch&) = delete;
    X11ActiveWindowWatch& operator=(const X11ActiveWindowWatch&) = delete;

    // Asks the server anew and leaves active_ alone, so a change first seen here still reaches the
    // handler through the queued readEvents().
    std::string activeClass() override {
        const std::string result = classOf(readActiveWindow());
        // Replies may have brought events along: they wait in Xlib's queue, not on the socket.
        QMetaObject::invokeMethod(
            &notifier_, [this] { readEvents(); }, Qt::QueuedConnection);
        return result;
    }
    void setChangeHandler(ChangeHandler handler) override { handler_ = std::move(handler); }

private:
    Window readActiveWindow() {
        Atom type = None;
        int format = 0;
        unsigned long items = 0, after = 0;
        unsigned char* data = nullptr;
        Window w = None;
        // Length 1 means one 32-bit unit, a single window id. Xlib hands it over as an unsigned
        // long, hence the cast below.
        if (XGetWindowProperty(d_, DefaultRootWindow(d_), activeAtom_, 0, 1, False, XA_WINDOW,
                               &type, &format, &items, &after, &data) == Success &&
            data != nullptr && format == 32 && items == 1) {
            w = static_cast<Window>(*reinterpret_cast<unsigned long*>(data));
        }
        if (data != nullptr) XFree(data);
        return w;
    }

    std::string classOf(Window w) {
        if (w == None) return {};
        XClassHint hint{};
        // Zero when the window has no class or is already gone; both read as an empty class.
        if (XGetClassHint(d_, w, &hint) == 0) return {};
        std::string result = hint.res_class != nullptr ? hint.res_class : "";
        if (hint.res_name != nullptr) XFree(hint.res_name);
        if (hint.res_class != nullptr) XFree(hint.res_class);
        return result;
    }

    // Until no change is left: each reading of the property may bring further events along.
    void readEvents() {
        for (;;) {
            bool changed = false;
            // Empties the queue before reading once, so a burst counts as one change: A to B and
            // back to A ends with now == active_ and no call.
            while (XPending(d_) > 0) {
                XEvent event;
                XNextEvent(d_, &event);
                if (event.type == PropertyNotify && event.xproperty.atom == activeAtom_)
                    changed = true;
            }
            if (!changed) return;
            const Window now = readActiveWindow();
            // Not a return: the reading just made may have queued another change.
            if (now == active_) continue;
            active_ = now;
            const std::string windowClass = classOf(now);
            // An empty string tells the handler that no window is active or that it has no class.
            if (handler_) handler_(windowClass);
        }
    }

    Display* d_;
    Atom activeAtom_;
    QSocketNotifier notifier_;
    Window active_ = None;
    ChangeHandler handler_;
};

}  // namespace

std::unique_ptr<ActiveWindowWatch> connectX11ActiveWindowWatch() {
    Display* d = XOpenDisplay(nullptr);
    if (d == nullptr) return nullptr;
    // Xlib keeps one handler for the whole process, not one per connection. It must be in place
    // before the first window is read.
    XSetErrorHandler(ignoreError);
    return std::make_unique<X11ActiveWindowWatch>(d);
}

}  // namespace orvoca
