// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Blocking the user's keyboards and mice. Each physical device is grabbed by this
// connection with no events selected: a grabbed device leaves its master, so its input
// reaches no one, while the XTest devices keep feeding the master. The server ends the
// grabs when the connection closes, so the block never outlives the process, however it ends.

#include <X11/Xlib.h>

#include <vector>

namespace orvoca::automation {

// Grabs every physical device not yet grabbed; grabbed holds the devices of this block.
void blockInput(Display* d, std::vector<int>& grabbed);
void allowInput(Display* d, std::vector<int>& grabbed);

}  // namespace orvoca::automation
