// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Synchronous D-Bus calls through GIO, with the reply owned by a smart pointer and errors
// turned into an empty reply.

#include <gio/gio.h>

#include <memory>
#include <string>

namespace orvoca::automation {

struct VariantUnref {
    void operator()(GVariant* v) const { g_variant_unref(v); }
};
using Variant = std::unique_ptr<GVariant, VariantUnref>;

struct ObjectUnref {
    void operator()(gpointer o) const { g_object_unref(o); }
};
template <typename T>
using GObjectPtr = std::unique_ptr<T, ObjectUnref>;

// How long a call waits for its answer: generous, since a compositor that renders in software
// on a loaded machine may be slow to answer, and a call that runs out does nothing.
inline constexpr int kDbusCallLimitMs = 5000;

// Calls method on the object; parameters is consumed when floating. Null on any error, which
// is written to error when given.
Variant dbusCall(GDBusConnection* bus, const char* service, const char* path, const char* interface,
                 const char* method, GVariant* parameters, std::string* error = nullptr,
                 int timeoutMs = kDbusCallLimitMs);

// As dbusCall, for a reply that carries one file descriptor (the "h" it names); the descriptor
// is returned, -1 on any error.
int dbusCallForFd(GDBusConnection* bus, const char* service, const char* path,
                  const char* interface, const char* method, GVariant* parameters);

}  // namespace orvoca::automation
