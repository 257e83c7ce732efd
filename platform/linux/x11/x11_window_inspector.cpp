// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/linux/x11/x11_window_inspector.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <fstream>
#include <vector>

namespace orvoca {
namespace {

// A window can vanish between two requests; its errors are expected and must not end the
// program, as Xlib's default handler would.
int ignoreError(Display*, XErrorEvent*) {
    return 0;
}

// A copy of a property's value as Xlib lays it out in memory. items counts values, not bytes: one
// item of format 32 takes sizeof(long) bytes.
struct Property {
    Atom type = None;
    int format = 0;
    std::vector<unsigned char> bytes;
    unsigned long items = 0;
};

// Nothing when the request fails or the window lacks the property. When the property exists with a
// type other than the one asked for, Xlib gives its real type and no items, so the result is
// present but empty; callers that need a value must check for content.
std::optional<Property> readProperty(Display* d, Window w, const char* name, Atom type) {
    Atom actualType = None;
    int format = 0;
    unsigned long items = 0, after = 0;
    unsigned char* data = nullptr;
    // The length counts 32-bit units, so up to 262144 bytes are read; a longer value is cut there.
    if (XGetWindowProperty(d, w, XInternAtom(d, name, False), 0, 1 << 16, False, type, &actualType,
                           &format, &items, &after, &data) != Success) {
        return std::nullopt;
    }
    std::optional<Property> result;
    if (data != nullptr && actualType != None) {
        // Xlib hands 32-bit items over as longs.
        const std::size_t size = format == 32 ? items * sizeof(long) : items * (format / 8);
        // With 8-byte longs, four items of format 32 take 32 bytes, while five items of format 8
        // take 5.
        result = Property{actualType, format, std::vector<unsigned char>(data, data + size), items};
    }
    if (data != nullptr) XFree(data);
    return result;
}

// Empty for a missing property, another format or another type, so callers check the size before
// they index.
std::vector<unsigned long> longs(Display* d, Window w, const char* name, Atom type) {
    const auto p = readProperty(d, w, name, type);
    if (!p || p->format != 32) return {};
    const auto* values = reinterpret_cast<const unsigned long*>(p->bytes.data());
    return std::vector<unsigned long>(values, values + p->items);
}

std::string title(Display* d, Window w) {
    // The UTF-8 title of EWMH comes first; WM_NAME is only the fallback. A _NET_WM_NAME that is
    // present but empty is taken as the answer.
    if (auto p = readProperty(d, w, "_NET_WM_NAME", XInternAtom(d, "UTF8_STRING", False));
        p && p->format == 8) {
        return std::string(p->bytes.begin(), p->bytes.end());
    }
    XTextProperty text{};
    if (XGetWMName(d, w, &text) == 0 || text.value == nullptr) return {};
    std::string result;
    char** list = nullptr;
    int count = 0;
    // A positive result counts characters that could not be converted. Such a title is still used;
    // only negative results are errors.
    if (Xutf8TextPropertyToTextList(d, &text, &list, &count) >= Success && count > 0 &&
        list != nullptr) {
        result = list[0];
    }
    if (list != nullptr) XFreeStringList(list);
    XFree(text.value);
    return result;
}

std::string className(Display* d, Window w) {
    XClassHint hint{};
    if (XGetClassHint(d, w, &hint) == 0) return {};
    std::string result = hint.res_class != nullptr ? hint.res_class : "";
    if (hint.res_name != nullptr) XFree(hint.res_name);
    if (hint.res_class != nullptr) XFree(hint.res_class);
    return result;
}

// The kernel cuts this name to 15 characters. When the process has ended, the file does not open
// and the name stays empty.
std::string processName(long pid) {
    std::ifstream comm("/proc/" + std::to_string(pid) + "/comm");
    std::string name;
    std::getline(comm, name);
    return name;
}

InspectedWindow describe(Display* d, Window w) {
    InspectedWindow info;
    info.id = w;
    info.title = title(d, w);
    info.className = className(d, w);
    // Without a process id from the window, both process fields keep their initial values.
    if (const auto pid = longs(d, w, "_NET_WM_PID", XA_CARDINAL); !pid.empty()) {
        info.processId = static_cast<long>(pid[0]);
        info.processName = processName(*info.processId);
    }
    return info;
}

std::vector<Window> children(Display* d, Window w) {
    Window root = None, parent = None;
    Window* list = nullptr;
    unsigned int count = 0;
    if (XQueryTree(d, w, &root, &parent, &list, &count) == 0) return {};
    std::vector<Window> result(list, list + count);  // bottom of the stack first
    if (list != nullptr) XFree(list);
    return result;
}

// None for the root itself, which has no parent, and for a window that is gone.
Window parentOf(Display* d, Window w) {
    Window root = None, parent = None;
    Window* list = nullptr;
    unsigned int count = 0;
    if (XQueryTree(d, w, &root, &parent, &list, &count) == 0) return None;
    if (list != nullptr) XFree(list);
    return parent;
}

// The application's window inside a top-level one: the window manager marks it with WM_STATE;
// a window without a marked descendant (not managed) stands for itself.
Window clientOf(Display* d, Window topLevel) {
    const Atom wmState = XInternAtom(d, "WM_STATE", False);
    std::vector<Window> level = {topLevel};
    // Searches level by level, so the marked window nearest the top wins. Four rounds cover the
    // top-level window and three levels below it.
    for (int depth = 0; depth < 4 && !level.empty(); ++depth) {
        std::vector<Window> next;
        for (Window w : level) {
            // Only the presence of the mark counts, not its value.
            if (readProperty(d, w, "WM_STATE", wmState)) return w;
            for (Window c : children(d, w)) next.push_back(c);
        }
        level = std::move(next);
    }
    return topLevel;
}

DesktopPoint rootPosition(Display* d, Window w) {
    DesktopPoint p;
    Window child = None;
    if (XTranslateCoordinates(d, w, DefaultRootWindow(d), 0, 0, &p.x, &p.y, &child) == 0) return {};
    return p;
}

// The same corner mouse commands count from: the client's position less the frame extents the
// window manager announces, else the outermost ancestor below the root.
DesktopPoint outerCorner(Display* d, Window w) {
    // The extents come in the order left, right, top, bottom. A client at (105, 130) with left 5
    // and top 30 has its outer corner at (100, 100).
    const auto extents = longs(d, w, "_NET_FRAME_EXTENTS", XA_CARDINAL);
    if (extents.size() == 4) {
        const DesktopPoint client = rootPosition(d, w);
        return {client.x - static_cast<int>(extents[0]), client.y - static_cast<int>(extents[2])};
    }
    const Window root = DefaultRootWindow(d);
    for (int depth = 0; depth < 16; ++depth) {
        const Window parent = parentOf(d, w);
        // Stops below the root, or where the window has vanished and its parent reads as None.
        if (parent == root || parent == None) break;
        w = parent;
    }
    return rootPosition(d, w);
}

class X11WindowInspector final : public WindowInspector {
public:
    explicit X11WindowInspector(Display* d) : d_(d) {}
    ~X11WindowInspector() override { XCloseDisplay(d_); }
    X11WindowInspector(const X11WindowInspector&) = delete;
    X11WindowInspector& operator=(const X11WindowInspector&) = delete;

    std::optional<PointerReading> read(unsigned long ignored) override {
        const Window root = DefaultRootWindow(d_);
        Window rootReturn = None, child = None;
        int x = 0, y = 0, wx = 0, wy = 0;
        unsigned int mask = 0;
        if (XQueryPointer(d_, root, &rootReturn, &child, &x, &y, &wx, &wy, &mask) == False)
            return std::nullopt;
        PointerReading reading;
        reading.onScreen = DesktopPoint{x, y};
        // Stays the screen position when no window is active. With the pointer at (500, 400) and
        // the active window's corner at (100, 100), it becomes (400, 300).
        reading.relative = *reading.onScreen;
        if (const auto active = longs(d_, root, "_NET_ACTIVE_WINDOW", XA_WINDOW);
            !active.empty() && active[0] != None) {
            const DesktopPoint corner = outerCorner(d_, active[0]);
            reading.relative = {x - corner.x, y - corner.y};
            reading.active = describe(d_, active[0]);
        }
        // The children of the root are usually the window manager's frames, so the client inside
        // is looked up before it is described; _NET_ACTIVE_WINDOW already names a client.
        if (const Window under = topLevelAt(*reading.onScreen, ignored); under != None)
            reading.underPointer = describe(d_, clientOf(d_, under));
        return reading;
    }

private:
    // The topmost viewable child of the root at the point, looking through the ignored window.
    Window topLevelAt(DesktopPoint p, Window ignored) const {
        const auto stack = children(d_, DefaultRootWindow(d_));
        // children() lists the bottom first, so going backwards meets the topmost window first.
        for (auto it = stack.rbegin(); it != stack.rend(); ++it) {
            XWindowAttributes a{};
            if (XGetWindowAttributes(d_, *it, &a) == 0 || a.map_state != IsViewable) continue;
            // a.x and a.y are the corner outside the border, but a.width leaves the border out.
            // Width 100 with border 2 spans 104 pixels: from x 10 that is 10 to 113.
            const int width = a.width + 2 * a.border_width;
            const int height = a.height + 2 * a.border_width;
            if (p.x < a.x || p.y < a.y || p.x >= a.x + width || p.y >= a.y + height) continue;
            // The caller may name either the frame or the client inside it, so both are compared.
            // This comes after the cheaper tests because clientOf() can take many requests. With
            // None nothing is skipped.
            if (*it == ignored || clientOf(d_, *it) == ignored) continue;
            return *it;
        }
        return None;
    }

    Display* d_;
};

}  // namespace

std::unique_ptr<WindowInspector> connectX11WindowInspector() {
    Display* d = XOpenDisplay(nullptr);
    if (d == nullptr) return nullptr;
    // Applies to every Xlib connection of the process, and must be set before the first read(),
    // whose windows may vanish at any moment.
    XSetErrorHandler(ignoreError);
    return std::make_unique<X11WindowInspector>(d);
}

}  // namespace orvoca
