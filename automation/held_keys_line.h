// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the library tells a held keys' guard: one line per change, the key codes held now,
// separated by spaces. The guard reads until the library is gone and lets go of the last line's.

#include <unistd.h>

#include <sstream>
#include <string>
#include <vector>

namespace orvoca::automation {

inline std::string heldKeysLine(const std::vector<unsigned>& held) {
    std::string line;
    for (unsigned code : held) line += std::to_string(code) + " ";
    return line + "\n";
}

// Reads the descriptor to its end; the key codes of the last whole line, none when none came.
inline std::vector<unsigned> lastHeldKeys(int descriptor) {
    std::string pending, last;
    char buffer[256];
    for (ssize_t n; (n = read(descriptor, buffer, sizeof buffer)) > 0;) {
        pending.append(buffer, static_cast<std::size_t>(n));
        for (std::size_t end; (end = pending.find('\n')) != std::string::npos;) {
            last = pending.substr(0, end);
            pending.erase(0, end + 1);
        }
    }
    std::vector<unsigned> held;
    std::istringstream codes(last);
    for (unsigned code = 0; codes >> code;) held.push_back(code);
    return held;
}

}  // namespace orvoca::automation
