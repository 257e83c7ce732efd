// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Whether the client that takes the keys has handled the key events sent to it so far. A client
// handles its events in the order the server sent them, and answers the window manager's ping
// (_NET_WM_PING) when it gets to it: an answer to a ping sent after the key events means those
// events were handled, their keycodes looked up in the map they were sent with.

#include <X11/Xlib.h>

#include <chrono>

namespace orvoca::automation {

enum class KeyEventsHandled {
    Yes,
    NotKnown,  // no window with the focus, a client that takes no pings, or no answer in time
};

// Pings the client of the window with the input focus and waits at most limit for its answer.
KeyEventsHandled pingFocusedClient(Display* d, std::chrono::milliseconds limit);

}  // namespace orvoca::automation
