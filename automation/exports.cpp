// SPDX-License-Identifier: GPL-3.0-or-later
// The library's C interface: arguments are checked here, the work is the chosen back end's.

#include <cstring>
#include <string>

#include "automation/backend_choice.h"
#include "automation/control.h"
#include "automation/key_syntax.h"
#include "automation/utf8_cut.h"

using namespace orvoca::automation;

namespace {

// The C interface never throws: a failed call (out of memory) ends here.
template <typename Work>
void guarded(Work work) {
    try {
        // The back end is chosen inside the try block, so an exception from that choice is
        // swallowed just like one from the work itself.
        work(chosenBackend());
    } catch (...) {
    }
}

// Writes a text of the active window, cut as titles are, and a zero byte into buffer.
void writeActiveWindowText(char* buffer, std::string (Backend::*textOf)()) {
    // With a null buffer the back end is not asked at all.
    if (buffer == nullptr) return;
    std::string text;
    // If this call throws, text stays empty and the caller still gets a terminated, empty string.
    // It is declared outside the lambda because cut is a view into it.
    guarded([&](Backend& b) { text = (b.*textOf)(); });
    const std::string_view cut = handedOutTitle(text);
    std::memcpy(buffer, cut.data(), cut.size());
    // The cut text has at most 255 bytes, so this index is at most 255 and a buffer of 256 bytes
    // is enough.
    buffer[cut.size()] = '\0';
}

// The member pointer picks x or y, and 0 is returned when the call fails. Each call asks for the
// position anew, so an x and a y fetched one after the other can belong to different moments.
int pointerCoordinate(int Point::*coordinate) {
    int value = 0;
    guarded([&](Backend& b) { value = b.pointerPosition().*coordinate; });
    return value;
}

void withTitle(const char* title, void (Backend::*action)(std::string_view)) {
    // A null pointer must not reach the conversion to string_view, which would read through it. An
    // empty title is passed on.
    if (title == nullptr) return;
    guarded([&](Backend& b) { (b.*action)(title); });
}

}  // namespace

extern "C" {

void AUTOIT_Send(const char* keys) {
    if (keys == nullptr) return;
    // Parsing allocates, so it runs inside guarded too. The whole text is parsed before the first
    // key is sent.
    guarded([&](Backend& b) { b.sendKeys(parseKeys(keys)); });
}

int AUTOIT_MouseGetPosX(void) {
    return pointerCoordinate(&Point::x);
}
int AUTOIT_MouseGetPosY(void) {
    return pointerCoordinate(&Point::y);
}

void AUTOIT_LeftClick(int x, int y) {
    guarded([&](Backend& b) { b.click({x, y}, MouseButton::Left); });
}
void AUTOIT_RightClick(int x, int y) {
    guarded([&](Backend& b) { b.click({x, y}, MouseButton::Right); });
}

void AUTOIT_SetCapslockState(int on) {
    // Any value other than 0 counts as on.
    guarded([&](Backend& b) { b.setCapsLock(on != 0); });
}

void AUTOIT_BlockInput(int block) {
    guarded([&](Backend& b) { b.blockInput(block != 0); });
}

void AUTOIT_WinMinimizeAll(void) {
    guarded([](Backend& b) { b.minimizeAll(); });
}

void AUTOIT_WinMaximize(const char* title, const char*) {
    withTitle(title, &Backend::maximize);
}
void AUTOIT_WinMinimize(const char* title, const char*) {
    withTitle(title, &Backend::minimize);
}
void AUTOIT_WinClose(const char* title, const char*) {
    withTitle(title, &Backend::close);
}
void AUTOIT_WinHide(const char* title, const char*) {
    withTitle(title, &Backend::hide);
}
void AUTOIT_WinShow(const char* title, const char*) {
    withTitle(title, &Backend::show);
}

void AUTOIT_WinGetActiveTitle(char* buffer) {
    writeActiveWindowText(buffer, &Backend::activeTitle);
}

void AUTOIT_WinGetActiveClass(char* buffer) {
    writeActiveWindowText(buffer, &Backend::activeClass);
}

}  // extern "C"
