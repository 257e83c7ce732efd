// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The back end of this process, chosen once at the first call that finds a desktop: on a
// Wayland session the first route the compositor offers, then X11 (also XWayland). With
// ORVOCA_AUTOMATION_DEBUG=1 the choice and the capabilities it lacks go to standard error.

#include "automation/backend.h"

namespace orvoca::automation {

Backend& chosenBackend();

}  // namespace orvoca::automation
