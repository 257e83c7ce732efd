// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Which program's window is active, told as it changes, so that the commands can follow it.

#include <functional>
#include <string>

namespace orvoca {

class ActiveWindowWatch {
public:
    // The class of the window that is active now; empty when none is or it has no class.
    using ChangeHandler = std::function<void(const std::string& windowClass)>;
    virtual ~ActiveWindowWatch() = default;
    // The class part of the active window's class hint (as "XTerm"); empty as above.
    virtual std::string activeClass() = 0;
    // Called on the user-interface thread whenever another window becomes active.
    virtual void setChangeHandler(ChangeHandler handler) = 0;
};

// A desktop that does not say which window is active: no program's scheme is ever followed.
class NoActiveWindowWatch final : public ActiveWindowWatch {
public:
    std::string activeClass() override { return {}; }
    void setChangeHandler(ChangeHandler) override {}
};

}  // namespace orvoca
