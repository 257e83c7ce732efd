// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Starting the program with the user's desktop session.

namespace orvoca {

class SessionAutostart {
public:
    virtual ~SessionAutostart() = default;
    virtual bool isEnabled() const = 0;
    // False when the change could not be made; the state is then as before.
    virtual bool setEnabled(bool enabled) = 0;
};

}  // namespace orvoca
