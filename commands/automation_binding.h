// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The automation library, bound by file name from the program folder. A missing library or
// function makes that one call do nothing (and return 0 or empty text).

#include <filesystem>
#include <memory>
#include <string>

namespace orvoca {

#if defined(_WIN32)
inline constexpr const char* kAutomationLibraryFileName = "control.dll";
#else
inline constexpr const char* kAutomationLibraryFileName = "libcontrol.so";
#endif

// Longest active title the library writes, in bytes, without its zero byte.
inline constexpr std::size_t kActiveTitleBytes = 255;

class AutomationBinding {
public:
    explicit AutomationBinding(const std::filesystem::path& programFolder);
    ~AutomationBinding();
    AutomationBinding(const AutomationBinding&) = delete;
    AutomationBinding& operator=(const AutomationBinding&) = delete;

    void send(const std::string& keys) const;
    int mouseGetPosX() const;
    int mouseGetPosY() const;
    void leftClick(int x, int y) const;
    void rightClick(int x, int y) const;
    void setCapslockState(int on) const;
    void blockInput(int block) const;
    void winMinimizeAll() const;
    void winMaximize(const std::string& title) const;
    void winMinimize(const std::string& title) const;
    void winClose(const std::string& title) const;
    void winHide(const std::string& title) const;
    void winShow(const std::string& title) const;
    // The text up to the first zero byte of a 256-byte buffer the library filled.
    std::string winGetActiveTitle() const;
    // The class of the active window, the same way; empty when the library lacks the function.
    std::string winGetActiveClass() const;

private:
    struct Functions;
    std::unique_ptr<Functions> functions_;
};

}  // namespace orvoca
