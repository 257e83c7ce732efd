// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Local socket peers made the plain way, without Qt, for tests of the listening end.

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>

namespace orvoca::test {

// A connection to the socket that sends nothing unless told; -1 when none was made.
inline int rawConnection(const std::filesystem::path& socket) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, socket.c_str(), sizeof address.sun_path - 1);
    const int descriptor = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (descriptor < 0) return -1;
    if (::connect(descriptor, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        ::close(descriptor);
        return -1;
    }
    return descriptor;
}

// The other end has hung up on the connection.
inline bool hungUp(int descriptor) {
    char byte;
    return ::recv(descriptor, &byte, 1, MSG_DONTWAIT) == 0;
}

}  // namespace orvoca::test
