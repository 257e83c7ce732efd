// SPDX-License-Identifier: GPL-3.0-or-later
#include "automation/wayland/mutter/dbus_call.h"

#include <gio/gunixfdlist.h>

namespace orvoca::automation {

// Wraps GIO's blocking calls so that callers test one result instead of handling a GError:
// dbusCall gives the reply to an owning Variant, which is empty when the call failed, and
// dbusCallForFd takes a descriptor out of the list that travels beside the reply.
Variant dbusCall(GDBusConnection* bus, const char* service, const char* path, const char* interface,
                 const char* method, GVariant* parameters, std::string* error, int timeoutMs) {
    GError* failure = nullptr;
    GVariant* reply =
        g_dbus_connection_call_sync(bus, service, path, interface, method, parameters, nullptr,
                                    G_DBUS_CALL_FLAGS_NONE, timeoutMs, nullptr, &failure);
    if (failure != nullptr) {
        if (error != nullptr) *error = failure->message;
        g_error_free(failure);
    }
    return Variant(reply);
}

int dbusCallForFd(GDBusConnection* bus, const char* service, const char* path,
                  const char* interface, const char* method, GVariant* parameters) {
    GUnixFDList* fds = nullptr;
    GVariant* reply = g_dbus_connection_call_with_unix_fd_list_sync(
        bus, service, path, interface, method, parameters, G_VARIANT_TYPE("(h)"),
        G_DBUS_CALL_FLAGS_NONE, kDbusCallLimitMs, nullptr, &fds, nullptr, nullptr);
    int fd = -1;
    if (reply != nullptr && fds != nullptr) {
        // The "h" is only an index into fds, so 0 names its first descriptor. g_unix_fd_list_get
        // returns a duplicate, which outlives the list and is the caller's to close.
        gint32 index = -1;
        g_variant_get(reply, "(h)", &index);
        fd = g_unix_fd_list_get(fds, index, nullptr);
    }
    if (reply != nullptr) g_variant_unref(reply);
    if (fds != nullptr) g_object_unref(fds);
    return fd;
}

}  // namespace orvoca::automation
