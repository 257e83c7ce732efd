// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The wlroots compositors' route (sway): chosen on a Wayland session whose compositor offers the
// virtual keyboard. Keys through zwp_virtual_keyboard_v1, clicks through
// zwlr_virtual_pointer_v1, windows through zwlr_foreign_toplevel_manager_v1, with sway's IPC
// for window frames and the states the protocol's requests do not change on sway.

#include <memory>

#include "automation/backend.h"

namespace orvoca::automation {

std::unique_ptr<Backend> makeWlrootsBackend();

}  // namespace orvoca::automation
