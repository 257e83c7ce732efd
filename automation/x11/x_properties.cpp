// SPDX-License-Identifier: GPL-3.0-or-later
#include "automation/x11/x_properties.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>

#include <algorithm>

namespace orvoca::automation {
namespace {

// A copy of one property in Xlib's client-side layout. The item count is in units of the format,
// so it differs from the byte count for 16-bit and 32-bit data.
struct Property {
    Atom type = None;
    int format = 0;
    std::vector<unsigned char> bytes;
    unsigned long items = 0;
};

// Gives nothing when the request fails, for instance because the window vanished, or when the
// property does not exist. A property of another type than the one asked for arrives with zero
// items.
std::optional<Property> readProperty(Display* d, Window w, Atom name, Atom type) {
    Atom actualType = None;
    int format = 0;
    unsigned long items = 0, after = 0;
    unsigned char* data = nullptr;
    // 1 MiB of 32-bit units is more than any hint or title holds.
    if (XGetWindowProperty(d, w, name, 0, 1L << 18, False, type, &actualType, &format, &items,
                           &after, &data) != Success) {
        return std::nullopt;
    }
    if (data == nullptr || actualType == None) {
        if (data != nullptr) XFree(data);
        return std::nullopt;
    }
    // Xlib hands 32-bit items as longs.
    const std::size_t unit = format == 32 ? sizeof(long) : format == 16 ? sizeof(short) : 1;
    // The size follows the client's types, not the wire: with 8-byte longs, three 32-bit items
    // take 24 bytes here. The copy is made before Xlib's buffer is freed.
    Property property{actualType, format, std::vector<unsigned char>(data, data + items * unit),
                      items};
    XFree(data);
    return property;
}

std::string latin1ToUtf8(const std::vector<unsigned char>& bytes) {
    std::string text;
    for (unsigned char c : bytes) {
        if (c < 0x80) {
            text += static_cast<char>(c);
        } else {
            // Latin-1 codes equal the first 256 Unicode code points, so two bytes are enough: 0xE9
            // becomes 0xC3 0xA9.
            text += static_cast<char>(0xC0 | (c >> 6));
            text += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return text;
}

std::optional<std::string> wmName(Display* d, Window w) {
    // Any type is accepted because programs store WM_NAME in several encodings; the type returned
    // then picks the conversion.
    auto property = readProperty(d, w, XA_WM_NAME, AnyPropertyType);
    if (!property || property->format != 8) return std::nullopt;
    if (property->type == XA_STRING) return latin1ToUtf8(property->bytes);
    if (property->type == atom(d, "UTF8_STRING"))
        return std::string(property->bytes.begin(), property->bytes.end());
    // Compound text and other encodings: Xlib converts them.
    XTextProperty text{property->bytes.data(), property->type, 8, property->items};
    char** list = nullptr;
    int count = 0;
    std::optional<std::string> title;
    // A positive result counts characters that could not be converted, and the list is still
    // filled, so only negative results are failures. Only the first string of the list is used.
    if (Xutf8TextPropertyToTextList(d, &text, &list, &count) >= Success && list != nullptr) {
        if (count > 0) title = list[0];
        XFreeStringList(list);
    }
    return title;
}

}  // namespace

Atom atom(Display* d, const char* name) {
    // False makes the server create an unknown atom, so asking about a hint nobody has used yet
    // still gives a valid atom.
    return XInternAtom(d, name, False);
}

std::vector<unsigned long> longProperty(Display* d, Window w, const char* name, Atom type) {
    auto property = readProperty(d, w, atom(d, name), type);
    // A missing property, a wrong type and an empty list all look the same to callers: an empty
    // vector.
    if (!property || property->format != 32) return {};
    std::vector<unsigned long> values(property->items);
    std::copy_n(reinterpret_cast<const unsigned long*>(property->bytes.data()), property->items,
                values.begin());
    return values;
}

std::optional<Window> activeWindow(Display* d) {
    auto values = longProperty(d, DefaultRootWindow(d), "_NET_ACTIVE_WINDOW", XA_WINDOW);
    // The window manager may keep the property and set it to None while no window is active.
    if (values.empty() || values[0] == None) return std::nullopt;
    return static_cast<Window>(values[0]);
}

std::optional<std::string> windowTitle(Display* d, Window w) {
    auto property = readProperty(d, w, atom(d, "_NET_WM_NAME"), atom(d, "UTF8_STRING"));
    // WM_NAME is consulted only when this property is missing or not made of bytes; an empty one
    // is returned as an empty title.
    if (property && property->format == 8)
        return std::string(property->bytes.begin(), property->bytes.end());
    return wmName(d, w);
}

std::optional<std::string> windowClass(Display* d, Window w) {
    XClassHint hint{};
    // On success Xlib allocates both strings and the caller owns them, so each is freed even
    // though only the class is returned.
    if (XGetClassHint(d, w, &hint) == 0) return std::nullopt;
    std::optional<std::string> name;
    if (hint.res_class != nullptr) name = hint.res_class;
    if (hint.res_name != nullptr) XFree(hint.res_name);
    if (hint.res_class != nullptr) XFree(hint.res_class);
    return name;
}

bool windowManagerSupports(Display* d, const char* hint) {
    // If no window manager has set the list, it is empty and every hint counts as unsupported.
    const auto supported = longProperty(d, DefaultRootWindow(d), "_NET_SUPPORTED", XA_ATOM);
    return std::find(supported.begin(), supported.end(), atom(d, hint)) != supported.end();
}

std::optional<long> wmState(Display* d, Window w) {
    // WM_STATE names both the property and its type. The first item is the state.
    const auto values = longProperty(d, w, "WM_STATE", atom(d, "WM_STATE"));
    if (values.empty()) return std::nullopt;
    return static_cast<long>(values[0]);
}

void sendToRoot(Display* d, Window about, const char* messageType, std::vector<long> data) {
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = about;
    event.xclient.message_type = atom(d, messageType);
    event.xclient.format = 32;
    // The event carries exactly five longs: shorter data is padded with zeros, so 1, 7 becomes 1,
    // 7, 0, 0, 0, and items past the fifth are dropped.
    data.resize(5);
    std::copy(data.begin(), data.end(), event.xclient.data.l);
    // The event goes to the root with these masks so that the window manager, which listens there,
    // receives it. It is only queued here; the XSync after the work in onDisplay() sends it out.
    XSendEvent(d, DefaultRootWindow(d), False, SubstructureRedirectMask | SubstructureNotifyMask,
               &event);
}

}  // namespace orvoca::automation
