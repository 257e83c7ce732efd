// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/linux/os/session_bus.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

namespace orvoca {
namespace {

// The user's bus where the D-Bus library looks for it when no address is named.
bool userBusSocketExists() {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime == nullptr || *runtime != '/') return false;
    struct stat info {};
    const std::string socket = std::string(runtime) + "/bus";
    return stat(socket.c_str(), &info) == 0 && S_ISSOCK(info.st_mode) && info.st_uid == getuid();
}

}  // namespace

void keepSessionBusFromAutolaunching() {
    const char* named = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    if ((named != nullptr && *named != '\0') || userBusSocketExists()) return;
    // A transport the library does not take: connecting fails at once and starts nothing.
    setenv("DBUS_SESSION_BUS_ADDRESS", "disabled:", 1);
}

}  // namespace orvoca
