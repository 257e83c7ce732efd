// SPDX-License-Identifier: GPL-3.0-or-later
#include "automation/wayland/mutter/shell_windows.h"

#include "automation/utf8_cut.h"
#include "automation/wayland/common/say_once.h"
#include "automation/wayland/mutter/dbus_call.h"

namespace orvoca::automation {
namespace {

// Reads and controls GNOME Shell's windows through method calls on one D-Bus object, each going
// out through dbusCall. Nothing is kept between calls, so an id from active or byTitle may name a
// window that has closed by the time act sends it. Replies that carry data are checked against
// their expected type before unpacking, because g_variant_get requires a format that matches the
// value.
constexpr const char* kShell = "org.gnome.Shell";
constexpr const char* kPath = "/org/orvoca/Windows";
constexpr const char* kInterface = "org.orvoca.Windows";

}  // namespace

void sayShellExtensionMissing() {
    sayOnce(
        "GNOME: window commands need the GNOME Shell extension windows@orvoca (turn it on "
        "in the Extensions tool); without it they do nothing");
}

bool ShellWindows::present() {
    return dbusCall(bus_, kShell, kPath, kInterface, "Active", nullptr) != nullptr;
}

std::optional<ShellWindow> ShellWindows::active() {
    Variant reply = dbusCall(bus_, kShell, kPath, kInterface, "Active", nullptr);
    if (!reply || !g_variant_is_of_type(reply.get(), G_VARIANT_TYPE("(tss(iiii))")))
        return std::nullopt;
    ShellWindow w;
    const gchar* title = nullptr;
    const gchar* wmClass = nullptr;
    gint32 width = 0, height = 0;
    // The & in the format lends pointers into reply instead of copying, so title and wmClass last
    // only as long as reply; the assignments to w make the copies. Width and height are unpacked
    // only because the tuple holds them.
    g_variant_get(reply.get(), "(t&s&s(iiii))", &w.id, &title, &wmClass, &w.x, &w.y, &width,
                  &height);
    // An empty ShellWindow, not nullopt, lets callers tell "no window is active" from "no usable
    // answer".
    if (w.id == 0) return ShellWindow{};
    w.title = title;
    w.wmClass = wmClass;
    return w;
}

std::uint64_t ShellWindows::byTitle(std::string_view title) {
    // Both sides of the comparison go through handedOutTitle, so a title a caller was given in
    // that form matches again. An empty one returns before the call, so untitled windows are not
    // matched.
    const std::string_view wanted = handedOutTitle(title);
    if (wanted.empty()) return 0;
    Variant reply = dbusCall(bus_, kShell, kPath, kInterface, "List", nullptr);
    if (!reply || !g_variant_is_of_type(reply.get(), G_VARIANT_TYPE("(a(tss))"))) {
        sayShellExtensionMissing();
        return 0;
    }
    GVariantIter* windows = nullptr;
    g_variant_get(reply.get(), "(a(tss))", &windows);
    std::uint64_t id = 0;
    const gchar* windowTitle = nullptr;
    const gchar* wmClass = nullptr;
    std::uint64_t found = 0;
    while (g_variant_iter_next(windows, "(t&s&s)", &id, &windowTitle, &wmClass))
        if (found == 0 && handedOutTitle(windowTitle) == wanted) found = id;
    g_variant_iter_free(windows);
    return found;
}

void ShellWindows::act(std::uint64_t id, const char* action) {
    // The id must stay 64 bits wide, since "t" makes g_variant_new read a 64-bit argument. The
    // reply is dropped, so callers do not learn the outcome.
    dbusCall(bus_, kShell, kPath, kInterface, "Act", g_variant_new("(ts)", id, action));
}

bool ShellWindows::minimizeAll() {
    return dbusCall(bus_, kShell, kPath, kInterface, "MinimizeAll", nullptr) != nullptr;
}

std::optional<std::pair<int, int>> ShellWindows::pointer() {
    Variant reply = dbusCall(bus_, kShell, kPath, kInterface, "Pointer", nullptr);
    if (!reply || !g_variant_is_of_type(reply.get(), G_VARIANT_TYPE("((ii))"))) return std::nullopt;
    gint32 x = 0, y = 0;
    g_variant_get(reply.get(), "((ii))", &x, &y);
    return std::pair{x, y};
}

}  // namespace orvoca::automation
