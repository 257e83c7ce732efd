// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The Wayland test client (wayland_test_client.cpp), a separate process started with a title
// and an app_id on the compositor of run_with_compositor.sh; what it receives is read from its
// output.

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "tests/support/client_process.h"

namespace orvoca::test {

struct WaylandClick {
    unsigned button = 0;
    int x = 0;  // window coordinates
    int y = 0;
    std::string modifiers;  // "C", "CS", "-", ...
    bool operator==(const WaylandClick&) const = default;
};

inline constexpr std::chrono::milliseconds kWaylandWaitLimit{10000};

class WaylandClient {
public:
    // Starts the client and waits until its window is shown.
    WaylandClient(const std::string& title, const std::string& appId);

    // Reads until condition holds (true) or limit has passed, checking as output comes.
    bool waitFor(const std::function<bool()>& condition,
                 std::chrono::milliseconds limit = kWaylandWaitLimit);
    // Waits until the window is active (true) or limit has passed.
    bool waitUntilActive() {
        return waitFor([this] { return active_; });
    }

    bool active() const { return active_; }
    const std::string& text() const { return text_; }                         // typed text, UTF-8
    const std::vector<std::string>& keyEvents() const { return keyEvents_; }  // "press a C"
    const std::vector<WaylandClick>& clicks() const { return clicks_; }
    const std::string& state() const { return state_; }
    int closeRequests() const { return closeRequests_; }
    // The client's own decoration, left of and above its window coordinates.
    int frameLeft() const { return frameLeft_; }
    int frameTop() const { return frameTop_; }
    // The clipboard's text as the client last saw it change.
    const std::string& clipboard() const { return clipboard_; }
    // Has the client put text on the clipboard.
    void copy(const std::string& text);
    bool running() { return process_.running(); }
    void clear();

private:
    void read(int timeoutMs);
    void handle(const std::string& line);

    ClientProcess process_;
    bool shown_ = false;
    bool active_ = false;
    std::string text_;
    std::vector<std::string> keyEvents_;
    std::vector<WaylandClick> clicks_;
    std::string state_ = "normal";
    int closeRequests_ = 0;
    int frameLeft_ = 0;
    int frameTop_ = 0;
    std::string clipboard_;
};

}  // namespace orvoca::test
