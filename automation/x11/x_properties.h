// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Reading window properties and sending the client messages of the window manager hints.

#include <X11/Xlib.h>

#include <optional>
#include <string>
#include <vector>

namespace orvoca::automation {

Atom atom(Display* d, const char* name);

// The 32-bit items of a property of the given type (AnyPropertyType for any).
std::vector<unsigned long> longProperty(Display* d, Window w, const char* name, Atom type);

// The window the window manager calls active, if any.
std::optional<Window> activeWindow(Display* d);

// The window's title as UTF-8: _NET_WM_NAME, else WM_NAME; nothing when it has neither.
std::optional<std::string> windowTitle(Display* d, Window w);

// The class part of the window's WM_CLASS ("XTerm"); nothing without one.
std::optional<std::string> windowClass(Display* d, Window w);

// Whether the window manager announces support for the named hint.
bool windowManagerSupports(Display* d, const char* hint);

// The ICCCM state (NormalState, IconicState, WithdrawnState) the window manager set.
std::optional<long> wmState(Display* d, Window w);

// A client message of format 32 to the root window, as the window manager hints ask for.
void sendToRoot(Display* d, Window about, const char* messageType, std::vector<long> data);

}  // namespace orvoca::automation
