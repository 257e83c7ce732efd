// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A pointer for tests: records every move, press and release in order.

#include <string>
#include <vector>

#include "platform/pointer_input.h"

namespace orvoca {

class RecordingPointerInput final : public PointerInput {
public:
    std::optional<DesktopPoint> position() override { return at; }
    void moveTo(DesktopPoint point) override {
        at = point;
        calls.push_back("move " + std::to_string(point.x) + "," + std::to_string(point.y));
    }
    void press(PointerButton button) override { calls.push_back("press " + name(button)); }
    void release(PointerButton button) override { calls.push_back("release " + name(button)); }

    DesktopPoint at;
    // "move x,y", "press left", "release right", ...
    std::vector<std::string> calls;

private:
    static std::string name(PointerButton button) {
        return button == PointerButton::Left ? "left" : "right";
    }
};

}  // namespace orvoca
