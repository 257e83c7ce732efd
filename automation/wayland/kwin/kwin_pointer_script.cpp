// SPDX-License-Identifier: GPL-3.0-or-later
#include "automation/wayland/kwin/kwin_pointer_script.h"

#include <gio/gio.h>
#include <glib/gstdio.h>

#include <chrono>
#include <cstdio>
#include <string>

namespace orvoca::automation {
namespace {

// Finds the pointer by letting KWin run a short script that reports back over D-Bus.
// kwinPointerPosition() opens its own session bus connection, exports an object on it, writes the
// script to a temporary folder and has KWin load and run it. The script's call reaches onCall(),
// which parses the text into an Answer on the caller's stack while the caller turns a private main
// context. Script, object, file, folder and connection are then taken down, and the calling thread
// is blocked throughout.
constexpr const char* kPath = "/org/orvoca/KWinPointer";
constexpr const char* kInterface = "org.orvoca.KWinPointer";
// Interface, method and argument have to agree with the call the script makes, or GLib rejects
// that call before it reaches onCall().
constexpr const char* kIntrospection =
    "<node><interface name='org.orvoca.KWinPointer'>"
    "<method name='Position'><arg type='s' name='position' direction='in'/></method>"
    "</interface></node>";
// KWin runs a loaded script at once; a busy compositor answers well within this.
constexpr auto kAnswerLimit = std::chrono::milliseconds(1000);

// x and y count only once received is true.
struct Answer {
    bool received = false;
    int x = 0, y = 0;
};

// Runs inside g_main_context_iteration() on the waiting thread, so the Answer needs no lock.
void onCall(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar* method,
            GVariant* parameters, GDBusMethodInvocation* invocation, gpointer data) {
    auto& answer = *static_cast<Answer*>(data);
    const gchar* position = nullptr;
    if (std::string_view(method) == "Position" &&
        g_variant_is_of_type(parameters, G_VARIANT_TYPE("(s)"))) {
        g_variant_get(parameters, "(&s)", &position);
        // Both numbers have to be read: "310,220" gives 2 and is accepted, "310" gives 1 and the
        // wait goes on.
        answer.received = std::sscanf(position, "%d,%d", &answer.x, &answer.y) == 2;
    }
    // Sends an empty reply, whatever came in, and gives up the invocation, which must not be used
    // afterwards.
    g_dbus_method_invocation_return_value(invocation, nullptr);
}

// Blocks for up to 2000 ms and returns null on any error. The caller has to unref a result that is
// not null.
GVariant* call(GDBusConnection* bus, const char* path, const char* interface, const char* method,
               GVariant* parameters) {
    return g_dbus_connection_call_sync(bus, "org.kde.KWin", path, interface, method, parameters,
                                       nullptr, G_DBUS_CALL_FLAGS_NONE, 2000, nullptr, nullptr);
}

}  // namespace

std::optional<std::pair<int, int>> kwinPointerPosition() {
    GMainContext* context = g_main_context_new();
    // Has to come before the object is registered: GLib delivers its calls to the context that is
    // the thread's default at that time, the one the loop below turns.
    g_main_context_push_thread_default(context);
    std::optional<std::pair<int, int>> position;
    gchar* address = g_dbus_address_get_for_bus_sync(G_BUS_TYPE_SESSION, nullptr, nullptr);
    GDBusConnection* bus =
        address == nullptr
            ? nullptr
            : g_dbus_connection_new_for_address_sync(
                  address,
                  static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                                    G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
                  nullptr, nullptr, nullptr);
    g_free(address);
    gchar* folder = g_dir_make_tmp("orvoca-kwin-XXXXXX", nullptr);
    if (bus != nullptr && folder != nullptr) {
        // With exit-on-close set, GLib would end the whole process when the bus connection is
        // lost.
        g_dbus_connection_set_exit_on_close(bus, FALSE);
        Answer answer;
        GDBusNodeInfo* node = g_dbus_node_info_new_for_xml(kIntrospection, nullptr);
        static const GDBusInterfaceVTable vtable = {onCall, nullptr, nullptr, {}};
        const guint object = g_dbus_connection_register_object(bus, kPath, node->interfaces[0],
                                                               &vtable, &answer, nullptr, nullptr);
        // The script names our connection by its unique name; nothing else can be called.
        const std::string script = std::string("callDBus(\"") +
                                   g_dbus_connection_get_unique_name(bus) + "\", \"" + kPath +
                                   "\", \"" + kInterface +
                                   "\", \"Position\", workspace.cursorPos.x + \",\" + "
                                   "workspace.cursorPos.y);\n";
        const std::string file = std::string(folder) + "/pointer.js";
        // The unique name keeps the scripts of two connections apart, and unloadScript needs the
        // same name again.
        const std::string plugin =
            std::string("orvoca-pointer-") + g_dbus_connection_get_unique_name(bus);
        if (g_file_set_contents(file.c_str(), script.c_str(), -1, nullptr)) {
            GVariant* loaded = call(bus, "/Scripting", "org.kde.kwin.Scripting", "loadScript",
                                    g_variant_new("(ss)", file.c_str(), plugin.c_str()));
            if (loaded != nullptr) {
                gint32 id = -1;
                g_variant_get(loaded, "(i)", &id);
                g_variant_unref(loaded);
                // KWin 5 puts the script at /ID, KWin 6 at /Scripting/ScriptID.
                for (const std::string& scriptPath :
                     {"/" + std::to_string(id), "/Scripting/Script" + std::to_string(id)}) {
                    // A path that does not exist gives an error, hence null, and the next one is
                    // tried. The break keeps a script that ran from being run again.
                    if (GVariant* ran =
                            call(bus, scriptPath.c_str(), "org.kde.kwin.Script", "run", nullptr)) {
                        g_variant_unref(ran);
                        break;
                    }
                }
                const gint64 end =
                    g_get_monotonic_time() +
                    std::chrono::duration_cast<std::chrono::microseconds>(kAnswerLimit).count();
                // The iteration does not block, so the time limit is checked even when nothing
                // arrives; the 1 ms sleep keeps the loop from using a full core.
                while (!answer.received && g_get_monotonic_time() < end)
                    if (!g_main_context_iteration(context, FALSE)) g_usleep(1000);
                // Done whether or not an answer came, so that the script does not stay loaded in
                // KWin.
                if (GVariant* unloaded = call(bus, "/Scripting", "org.kde.kwin.Scripting",
                                              "unloadScript", g_variant_new("(s)", plugin.c_str())))
                    g_variant_unref(unloaded);
            }
            g_remove(file.c_str());
        }
        if (answer.received) position = std::pair{answer.x, answer.y};
        // The object holds the address of answer, so it has to go before this block ends.
        g_dbus_connection_unregister_object(bus, object);
        g_dbus_node_info_unref(node);
    }
    if (folder != nullptr) {
        // Removes only an empty folder, so the script file has to be deleted before.
        g_rmdir(folder);
        g_free(folder);
    }
    if (bus != nullptr) {
        g_dbus_connection_close_sync(bus, nullptr, nullptr);
        g_object_unref(bus);
    }
    g_main_context_pop_thread_default(context);
    g_main_context_unref(context);
    return position;
}

}  // namespace orvoca::automation
