// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The check box "登录时自动启动" (a checkable menu entry): starts voicecontrol with the session.

#include <QMenu>

#include "platform/dialogs.h"
#include "platform/session_autostart.h"

namespace orvoca {

// Adds the entry at the end of the menu, checked as the autostart is now (off until the user
// turns it on). A change that fails is reported and the box shows the state that is.
void addAutostartEntry(QMenu& menu, SessionAutostart& autostart, Dialogs& dialogs);

}  // namespace orvoca
