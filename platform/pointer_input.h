// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The mouse in screen coordinates, as the mouse grid acts on it: move, press and release.

#include <optional>

#include "platform/window_inspector.h"

namespace orvoca {

enum class PointerButton { Left, Right };

class PointerInput {
public:
    virtual ~PointerInput() = default;
    // Nothing when the desktop cannot be asked.
    virtual std::optional<DesktopPoint> position() = 0;
    virtual void moveTo(DesktopPoint point) = 0;
    virtual void press(PointerButton button) = 0;
    virtual void release(PointerButton button) = 0;
};

// A desktop whose pointer cannot be driven: the grid shows and narrows, and clicks nothing.
class NoPointerInput final : public PointerInput {
public:
    std::optional<DesktopPoint> position() override { return std::nullopt; }
    void moveTo(DesktopPoint) override {}
    void press(PointerButton) override {}
    void release(PointerButton) override {}
};

}  // namespace orvoca
