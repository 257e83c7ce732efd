// SPDX-License-Identifier: GPL-3.0-or-later
#include "automation/backend_choice.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

#include "automation/null/null_backend.h"
#include "automation/x11/x11_backend.h"
#ifdef ORVOCA_AUTOMATION_KWIN
#include "automation/wayland/kwin/kwin_backend.h"
#endif
#ifdef ORVOCA_AUTOMATION_MUTTER
#include "automation/wayland/mutter/mutter_backend.h"
#endif
#ifdef ORVOCA_AUTOMATION_WLROOTS
#include "automation/wayland/wlroots/wlroots_backend.h"
#endif

namespace orvoca::automation {
namespace {

using Factory = std::unique_ptr<Backend> (*)();

// In the order they are tried: a Wayland compositor's own route first (each needs
// WAYLAND_DISPLAY), then X11, which reaches only XWayland's windows there.
constexpr Factory kCandidates[] = {
#ifdef ORVOCA_AUTOMATION_KWIN
    makeKwinBackend,
#endif
#ifdef ORVOCA_AUTOMATION_MUTTER
    makeMutterBackend,
#endif
// Last of the routes: other compositors offer the virtual keyboard too, to input methods.
#ifdef ORVOCA_AUTOMATION_WLROOTS
    makeWlrootsBackend,
#endif
    makeX11Backend,
};

bool debugging() {
    const char* value = std::getenv("ORVOCA_AUTOMATION_DEBUG");
    return value != nullptr && *value != '\0' && std::string_view(value) != "0";
}

std::string lacking(const Capabilities& c) {
    std::string list;
    const auto add = [&list](bool has, const char* what) {
        if (has) return;
        if (!list.empty()) list += ", ";
        list += what;
    };
    add(c.keys, "keys");
    add(c.pointer, "pointer");
    add(c.capsLock, "caps lock");
    add(c.inputBlock, "input block");
    add(c.windows, "windows");
    return list.empty() ? "nothing" : list;
}

void sayChosen(Backend& backend, const char* until) {
    std::fprintf(stderr, "orvoca automation: back end %.*s chosen%s; it lacks %s\n",
                 static_cast<int>(backend.name().size()), backend.name().data(), until,
                 lacking(backend.capabilities()).c_str());
}

// The first available candidate, or nothing.
std::unique_ptr<Backend> choose(bool debug) {
    for (Factory make : kCandidates) {
        auto backend = make();
        if (backend->available()) {
            if (debug) sayChosen(*backend, "");
            return backend;
        }
        if (debug) {
            std::fprintf(stderr, "orvoca automation: back end %.*s not available\n",
                         static_cast<int>(backend->name().size()), backend->name().data());
        }
    }
    return nullptr;
}

}  // namespace

// Until a desktop is found (a program started before its session's display), every call does
// nothing and the next call looks again; the first back end found stays for good.
Backend& chosenBackend() {
    static const std::unique_ptr<Backend> none = makeNullBackend();
    static std::mutex mutex;
    static std::unique_ptr<Backend> found;
    static std::atomic<Backend*> chosen = nullptr;
    static bool toldNone = false;
    if (Backend* backend = chosen.load(std::memory_order_acquire)) return *backend;
    std::lock_guard lock(mutex);
    if (found) return *found;
    const bool debug = debugging() && !toldNone;
    found = choose(debug);
    if (found) {
        chosen.store(found.get(), std::memory_order_release);
        return *found;
    }
    if (debug) sayChosen(*none, " until a desktop is found");
    toldNone = true;
    return *none;
}

}  // namespace orvoca::automation
