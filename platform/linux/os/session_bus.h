// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Which message bus of the desktop session the toolkit talks to.

namespace orvoca {

// Without a session bus in the environment or at $XDG_RUNTIME_DIR/bus, the D-Bus library would
// start one of its own for the X display (autolaunch) that runs on after the program has ended,
// and a bus of our own offers nothing to talk to. There the bus address becomes one that reaches
// nowhere. Call before anything uses D-Bus (before the QApplication).
void keepSessionBusFromAutolaunching();

}  // namespace orvoca
