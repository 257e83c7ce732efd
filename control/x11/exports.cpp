// SPDX-License-Identifier: GPL-3.0-or-later
// The library's C interface: each function runs one piece of work on the display connection.

#include <algorithm>
#include <cstring>
#include <string>

#include "control/control.h"
#include "control/key_syntax.h"
#include "control/utf8_cut.h"
#include "control/x11/caps_lock.h"
#include "control/x11/input_block.h"
#include "control/x11/key_typer.h"
#include "control/x11/pointer.h"
#include "control/x11/window_actions.h"
#include "control/x11/window_finder.h"
#include "control/x11/x_connection.h"
#include "control/x11/x_properties.h"

using namespace orvoca::control;

namespace {

// Search and action run in one piece of work, on the same connection. If no window matches the
// title, nothing happens and the caller is not told.
void withTitledWindow(const char* title, void (*action)(Display*, Window)) {
    if (title == nullptr) return;
    onDisplay([&](Display* d, ConnectionState&) {
        if (auto w = findWindowByTitle(d, title)) action(d, *w);
    });
}

// Without the XTest extension the click is dropped silently.
void click(int x, int y, unsigned int button) {
    onDisplay([&](Display* d, ConnectionState& state) {
        if (state.features.xtest) clickAt(d, {x, y}, button);
    });
}

// Writes a text of the active window, cut as titles are, and a zero byte into buffer.
void writeActiveWindowText(char* buffer, std::optional<std::string> (*textOf)(Display*, Window)) {
    if (buffer == nullptr) return;
    // Declared outside the work so that it outlives it. It stays empty when there is no active
    // window or the window has no such text, and the caller then gets just the zero byte.
    std::string text;
    onDisplay([&](Display* d, ConnectionState&) {
        if (auto active = activeWindow(d)) text = textOf(d, *active).value_or("");
    });
    // The cut is a view into text and has at most kTitleBytes (255) bytes, so with its zero byte
    // up to 256 bytes are written. The caller passes no size, so its buffer must have that room.
    const std::string_view cut = handedOutTitle(text);
    std::memcpy(buffer, cut.data(), cut.size());
    buffer[cut.size()] = '\0';
}

// The member pointer picks x or y from a fresh query. Two calls are two queries, so the pointer
// may move between reading X and reading Y.
int pointerCoordinate(int Point::*coordinate) {
    int value = 0;
    onDisplay([&](Display* d, ConnectionState&) { value = pointerPosition(d).*coordinate; });
    return value;
}

}  // namespace

extern "C" {

void AUTOIT_Send(const char* keys) {
    if (keys == nullptr) return;
    onDisplay([&](Display* d, ConnectionState& state) {
        // The key state belongs to the connection and not to this call, so a key held by a DOWN in
        // one text can be let go by an UP in a later one.
        if (state.features.xtest) typeKeys(d, state.keys, parseKeys(keys));
    });
}

int AUTOIT_MouseGetPosX(void) {
    return pointerCoordinate(&Point::x);
}
int AUTOIT_MouseGetPosY(void) {
    return pointerCoordinate(&Point::y);
}

void AUTOIT_LeftClick(int x, int y) {
    click(x, y, Button1);
}
void AUTOIT_RightClick(int x, int y) {
    click(x, y, Button3);
}

void AUTOIT_SetCapslockState(int on) {
    onDisplay([&](Display* d, ConnectionState& state) {
        if (state.features.xtest) setCapsLock(d, state.keys, on != 0);
    });
}

void AUTOIT_BlockInput(int block) {
    onDisplay([&](Display* d, ConnectionState& state) {
        // Tested before either branch, since both the grab and its end are XInput 2 requests.
        if (!state.features.xinput2) return;
        if (block != 0) {
            // The list carries the grabbed device ids from this call to the one that unblocks.
            blockInput(d, state.grabbedDevices);
        } else {
            allowInput(d, state.grabbedDevices);
        }
    });
}

void AUTOIT_WinMinimizeAll(void) {
    onDisplay([](Display* d, ConnectionState&) { minimizeAllWindows(d); });
}

// The second argument is accepted but has no effect here or in the other window functions.
void AUTOIT_WinMaximize(const char* title, const char*) {
    withTitledWindow(title, maximizeWindow);
}
void AUTOIT_WinMinimize(const char* title, const char*) {
    withTitledWindow(title, minimizeWindow);
}
void AUTOIT_WinClose(const char* title, const char*) {
    withTitledWindow(title, closeWindow);
}
void AUTOIT_WinHide(const char* title, const char*) {
    if (title == nullptr) return;
    onDisplay([&](Display* d, ConnectionState& state) {
        if (auto w = findWindowByTitle(d, title)) {
            hideWindow(d, *w);
            // A hidden window is no longer managed; showing it again finds it here.
            std::erase(state.hiddenWindows, *w);
            // Any earlier entry was erased just before, so hiding the same window twice still
            // leaves it in the list once.
            state.hiddenWindows.push_back(*w);
        }
    });
}
void AUTOIT_WinShow(const char* title, const char*) {
    if (title == nullptr) return;
    onDisplay([&](Display* d, ConnectionState& state) {
        // Hidden windows are searched first: if a hidden and a visible window share the title, the
        // hidden one is shown.
        auto w = findHiddenWindowByTitle(d, state.hiddenWindows, title);
        if (w) {
            std::erase(state.hiddenWindows, *w);
        } else {
            // Covers a window that is not on the hidden list.
            w = findWindowByTitle(d, title);
        }
        if (w) showWindow(d, *w);
    });
}

void AUTOIT_WinGetActiveTitle(char* buffer) {
    writeActiveWindowText(buffer, windowTitle);
}

void AUTOIT_WinGetActiveClass(char* buffer) {
    writeActiveWindowText(buffer, windowClass);
}

}  // extern "C"
