// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the user hears when a command has nothing on this desktop to carry it out: a command that
// would otherwise do nothing without a word.

#include <string>

#include "platform/desktop_shell.h"
#include "platform/system_targets.h"

namespace orvoca {

// No browser (a web address) or no e-mail program (a new message) took the link.
std::string linkNotOpenedMessage(LinkKind kind, const std::string& target);
// No program of the desktop opens the built-in command's folder or tool.
std::string targetNotOpenedMessage(SystemTarget target);

}  // namespace orvoca
