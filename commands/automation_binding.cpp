// SPDX-License-Identifier: GPL-3.0-or-later
#include "commands/automation_binding.h"

#include <array>

#include "automation/control.h"
#include "platform/shared_library.h"

namespace orvoca {
namespace {

// The library's header gives each pointer its exact type; its code is reached only through them.
template <typename Pointer>
void resolve(const SharedLibrary& library, const char* name, Pointer& function) {
    function = reinterpret_cast<Pointer>(library.symbol(name));
}

}  // namespace

struct AutomationBinding::Functions {
    explicit Functions(const std::filesystem::path& file) : library(file) {
        resolve(library, "AUTOIT_Send", send);
        resolve(library, "AUTOIT_MouseGetPosX", mouseGetPosX);
        resolve(library, "AUTOIT_MouseGetPosY", mouseGetPosY);
        resolve(library, "AUTOIT_LeftClick", leftClick);
        resolve(library, "AUTOIT_RightClick", rightClick);
        resolve(library, "AUTOIT_SetCapslockState", setCapslockState);
        resolve(library, "AUTOIT_BlockInput", blockInput);
        resolve(library, "AUTOIT_WinMinimizeAll", winMinimizeAll);
        resolve(library, "AUTOIT_WinMaximize", winMaximize);
        resolve(library, "AUTOIT_WinMinimize", winMinimize);
        resolve(library, "AUTOIT_WinClose", winClose);
        resolve(library, "AUTOIT_WinHide", winHide);
        resolve(library, "AUTOIT_WinShow", winShow);
        resolve(library, "AUTOIT_WinGetActiveTitle", winGetActiveTitle);
        resolve(library, "AUTOIT_WinGetActiveClass", winGetActiveClass);
    }

    // Declared first, so it is built before the pointers and destroyed after them; the addresses
    // belong to this library and go away with it.
    SharedLibrary library;
    decltype(&AUTOIT_Send) send = nullptr;
    decltype(&AUTOIT_MouseGetPosX) mouseGetPosX = nullptr;
    decltype(&AUTOIT_MouseGetPosY) mouseGetPosY = nullptr;
    decltype(&AUTOIT_LeftClick) leftClick = nullptr;
    decltype(&AUTOIT_RightClick) rightClick = nullptr;
    decltype(&AUTOIT_SetCapslockState) setCapslockState = nullptr;
    decltype(&AUTOIT_BlockInput) blockInput = nullptr;
    decltype(&AUTOIT_WinMinimizeAll) winMinimizeAll = nullptr;
    decltype(&AUTOIT_WinMaximize) winMaximize = nullptr;
    decltype(&AUTOIT_WinMinimize) winMinimize = nullptr;
    decltype(&AUTOIT_WinClose) winClose = nullptr;
    decltype(&AUTOIT_WinHide) winHide = nullptr;
    decltype(&AUTOIT_WinShow) winShow = nullptr;
    decltype(&AUTOIT_WinGetActiveTitle) winGetActiveTitle = nullptr;
    decltype(&AUTOIT_WinGetActiveClass) winGetActiveClass = nullptr;
};

// The path is the program folder joined with the platform's file name, so a copy of the library
// elsewhere is not asked for.
AutomationBinding::AutomationBinding(const std::filesystem::path& programFolder)
    : functions_(std::make_unique<Functions>(programFolder / kAutomationLibraryFileName)) {}

// Defined here and not in the header because unique_ptr must see the whole of Functions to delete
// it, and the header only declares that type.
AutomationBinding::~AutomationBinding() = default;

// c_str() hands over text that ends at its first zero byte, so keys after an embedded zero would
// not be typed.
void AutomationBinding::send(const std::string& keys) const {
    if (functions_->send) functions_->send(keys.c_str());
}

// 0 is also a real coordinate, so a caller cannot tell a missing function from a pointer at the
// left edge.
int AutomationBinding::mouseGetPosX() const {
    return functions_->mouseGetPosX ? functions_->mouseGetPosX() : 0;
}

int AutomationBinding::mouseGetPosY() const {
    return functions_->mouseGetPosY ? functions_->mouseGetPosY() : 0;
}

void AutomationBinding::leftClick(int x, int y) const {
    if (functions_->leftClick) functions_->leftClick(x, y);
}

void AutomationBinding::rightClick(int x, int y) const {
    if (functions_->rightClick) functions_->rightClick(x, y);
}

// The number goes through unchanged; the built-in commands pass 1 for on and 0 for off.
void AutomationBinding::setCapslockState(int on) const {
    if (functions_->setCapslockState) functions_->setCapslockState(on);
}

void AutomationBinding::blockInput(int block) const {
    if (functions_->blockInput) functions_->blockInput(block);
}

void AutomationBinding::winMinimizeAll() const {
    if (functions_->winMinimizeAll) functions_->winMinimizeAll();
}

// The window text argument is always empty: windows are found by their whole title.
void AutomationBinding::winMaximize(const std::string& title) const {
    if (functions_->winMaximize) functions_->winMaximize(title.c_str(), "");
}

void AutomationBinding::winMinimize(const std::string& title) const {
    if (functions_->winMinimize) functions_->winMinimize(title.c_str(), "");
}

void AutomationBinding::winClose(const std::string& title) const {
    if (functions_->winClose) functions_->winClose(title.c_str(), "");
}

void AutomationBinding::winHide(const std::string& title) const {
    if (functions_->winHide) functions_->winHide(title.c_str(), "");
}

void AutomationBinding::winShow(const std::string& title) const {
    if (functions_->winShow) functions_->winShow(title.c_str(), "");
}

namespace {

// The text up to the first zero byte of a buffer the library filled.
std::string activeWindowText(void (*function)(char*)) {
    if (function == nullptr) return {};
    // The function is given no size, so this array has to hold the longest text the library
    // writes: 255 bytes at indexes 0 to 254 and the zero byte at 255. Starting it all zero gives
    // empty text when the function writes nothing.
    std::array<char, kActiveTitleBytes + 1> buffer{};
    function(buffer.data());
    // A library that forgets the zero byte must not make us read past the buffer.
    buffer.back() = '\0';
    return std::string(buffer.data());
}

}  // namespace

std::string AutomationBinding::winGetActiveTitle() const {
    return activeWindowText(functions_->winGetActiveTitle);
}

std::string AutomationBinding::winGetActiveClass() const {
    return activeWindowText(functions_->winGetActiveClass);
}

}  // namespace orvoca
