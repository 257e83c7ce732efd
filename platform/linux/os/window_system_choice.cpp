// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/linux/os/window_system_choice.h"

#include <cstdlib>

namespace orvoca {
namespace {

bool isSet(const char* name) {
    const char* value = std::getenv(name);
    // A variable that exists but is empty counts as unset.
    return value != nullptr && *value != '\0';
}

}  // namespace

bool onWaylandSession() {
    return isSet("WAYLAND_DISPLAY");
}

void chooseWindowSystem() {
    if (isSet("QT_QPA_PLATFORM") || !onWaylandSession()) return;
    // Overwriting (1) is needed when QT_QPA_PLATFORM exists but is empty: with 0, setenv would
    // keep the empty value.
    setenv("QT_QPA_PLATFORM", isSet("DISPLAY") ? "xcb;wayland" : "wayland", 1);
}

}  // namespace orvoca
