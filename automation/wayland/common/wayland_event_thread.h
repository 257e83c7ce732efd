// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The process's one Wayland connection, served by its own thread. Every use of the connection's
// objects runs on that thread through run(), so route code needs no locks; between calls the
// thread keeps answering the compositor (a clipboard we own must be served after the call that
// set it) and runs a timer (keys held too long are let go also when no call comes).

#include <wayland-client.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>

namespace orvoca::automation {

class WaylandEventThread {
public:
    using Clock = std::chrono::steady_clock;

    // Connects to the compositor of WAYLAND_DISPLAY; connected() says whether that worked.
    WaylandEventThread();
    ~WaylandEventThread();
    WaylandEventThread(const WaylandEventThread&) = delete;
    WaylandEventThread& operator=(const WaylandEventThread&) = delete;

    bool connected() const { return display_ != nullptr; }
    // Whether the connection broke (the compositor went away or cut us off); from any thread.
    bool broken() const;
    // Runs work on the connection's thread and waits for it. Does nothing once the connection
    // is gone. Must not be called from the connection's thread itself.
    void run(const std::function<void(wl_display*)>& work);

    // On the connection's thread: dispatches events until done() holds or deadline passes;
    // gives whether done() held. False at once when the connection broke.
    bool dispatchUntil(const std::function<bool()>& done, Clock::time_point deadline);
    // On the connection's thread: a round trip, so that every event the compositor sent in
    // answer to earlier requests has been handled; false when no answer came within limit.
    bool roundtrip(std::chrono::milliseconds limit = std::chrono::milliseconds(2000));

    // On the connection's thread: work to run once the thread is idle at or after when.
    // A later call replaces an earlier one (one timer is enough for held keys).
    void setTimer(std::optional<Clock::time_point> when, std::function<void()> work);

private:
    void serve();
    bool dispatchOnce(int timeoutMs, bool wakeable);
    void runQueued();

    wl_display* display_ = nullptr;
    int wakeFd_ = -1;
    std::atomic<bool> broken_ = false;
    std::mutex mutex_;
    std::condition_variable finished_;
    std::deque<std::function<void()>> queue_;
    bool stopping_ = false;
    std::optional<Clock::time_point> timerAt_;
    std::function<void()> timerWork_;
    std::thread thread_;
};

}  // namespace orvoca::automation
