// SPDX-License-Identifier: GPL-3.0-or-later
#include "automation/null/null_backend.h"

namespace orvoca::automation {
namespace {

// Stands in for a real back end so that callers need no null check: actions have empty bodies and
// queries return value-initialised results. It holds no state and connects to nothing.
class NullBackend final : public Backend {
public:
    std::string_view name() const override { return "none"; }
    // Nothing has to be reached first, so this holds on any system, even though no capability is
    // set.
    bool available() override { return true; }
    Capabilities capabilities() override { return {}; }

    void sendKeys(const std::vector<KeyAction>&) override {}
    Point pointerPosition() override { return {}; }
    void click(Point, MouseButton) override {}
    void setCapsLock(bool) override {}
    void blockInput(bool) override {}

    void minimizeAll() override {}
    void maximize(std::string_view) override {}
    void minimize(std::string_view) override {}
    void close(std::string_view) override {}
    void hide(std::string_view) override {}
    void show(std::string_view) override {}
    std::string activeTitle() override { return {}; }
    std::string activeClass() override { return {}; }
};

}  // namespace

std::unique_ptr<Backend> makeNullBackend() {
    return std::make_unique<NullBackend>();
}

}  // namespace orvoca::automation
