// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The keyboard and the pointer held for one of this program's windows on the X server, so that
// every key and click comes to it, wherever the pointer is.

class QWindow;

namespace orvoca {

// True when the X server gave both to window. Qt's own pointer grab says it succeeded whenever
// the server answered without an error, also when the server refused it (the window not yet
// viewable, another program holding the pointer); this asks the server and trusts its answer.
// False off X11 (no X connection of Qt's to ask).
bool grabKeyboardAndPointer(QWindow& window);

}  // namespace orvoca
