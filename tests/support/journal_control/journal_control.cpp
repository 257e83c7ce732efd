// SPDX-License-Identifier: GPL-3.0-or-later
// Test double of the automation library: each call appends one line, the function's name
// without "AUTOIT_" and its arguments separated by tabs, to the file named by ORVOCA_JOURNAL.
// The mouse position and the active title come from ORVOCA_JOURNAL_MOUSE_X / _Y and
// ORVOCA_JOURNAL_ACTIVE_TITLE, read at every call so a test can change them.

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "automation/control.h"

namespace {

void record(const std::string& line) {
    const char* file = std::getenv("ORVOCA_JOURNAL");
    if (file == nullptr || *file == '\0') return;
    if (std::FILE* f = std::fopen(file, "ab")) {
        std::fputs(line.c_str(), f);
        std::fputc('\n', f);
        std::fclose(f);
    }
}

std::string text(const char* s) {
    return s != nullptr ? s : "";
}

int envNumber(const char* name) {
    const char* v = std::getenv(name);
    return v != nullptr ? std::atoi(v) : 0;
}

void recordWindow(const char* name, const char* title, const char* windowText) {
    record(std::string(name) + "\t" + text(title) + "\t" + text(windowText));
}

}  // namespace

extern "C" {

void AUTOIT_Send(const char* keys) {
    record("Send\t" + text(keys));
}

int AUTOIT_MouseGetPosX(void) {
    record("MouseGetPosX");
    return envNumber("ORVOCA_JOURNAL_MOUSE_X");
}

int AUTOIT_MouseGetPosY(void) {
    record("MouseGetPosY");
    return envNumber("ORVOCA_JOURNAL_MOUSE_Y");
}

void AUTOIT_LeftClick(int x, int y) {
    record("LeftClick\t" + std::to_string(x) + "\t" + std::to_string(y));
}

void AUTOIT_RightClick(int x, int y) {
    record("RightClick\t" + std::to_string(x) + "\t" + std::to_string(y));
}

void AUTOIT_SetCapslockState(int on) {
    record("SetCapslockState\t" + std::to_string(on));
}

void AUTOIT_BlockInput(int block) {
    record("BlockInput\t" + std::to_string(block));
}

void AUTOIT_WinMinimizeAll(void) {
    record("WinMinimizeAll");
}

void AUTOIT_WinMaximize(const char* title, const char* t) {
    recordWindow("WinMaximize", title, t);
}
void AUTOIT_WinMinimize(const char* title, const char* t) {
    recordWindow("WinMinimize", title, t);
}
void AUTOIT_WinClose(const char* title, const char* t) {
    recordWindow("WinClose", title, t);
}
void AUTOIT_WinHide(const char* title, const char* t) {
    recordWindow("WinHide", title, t);
}
void AUTOIT_WinShow(const char* title, const char* t) {
    recordWindow("WinShow", title, t);
}

void AUTOIT_WinGetActiveTitle(char* buffer) {
    record("WinGetActiveTitle");
    if (buffer == nullptr) return;
    // The double writes whatever the test set, cut to 255 bytes like the real library.
    std::string title = text(std::getenv("ORVOCA_JOURNAL_ACTIVE_TITLE")).substr(0, 255);
    std::memcpy(buffer, title.c_str(), title.size() + 1);
}

}  // extern "C"
