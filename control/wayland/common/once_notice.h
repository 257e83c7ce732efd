// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What a compositor's route cannot do is said once per process on standard error, the first
// time it is asked for; the call itself does nothing.

#include <string_view>

namespace orvoca::control {

// Prints "orvoca automation: <route>: <what>" the first time this pair comes.
void sayOnce(std::string_view route, std::string_view what);

}  // namespace orvoca::control
