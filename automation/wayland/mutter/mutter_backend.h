// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// GNOME (mutter, GNOME Shell): keys and clicks through mutter's remote desktop interface on the
// session bus, text the keyboard map lacks through that session's clipboard and Ctrl+V, windows
// through our GNOME Shell extension (windows@orvoca), which exports them on the session bus.
// Clicks need a screen cast stream of the monitor, so PipeWire must run.

#include <memory>

#include "automation/backend.h"

namespace orvoca::automation {

std::unique_ptr<Backend> makeMutterBackend();

}  // namespace orvoca::automation
