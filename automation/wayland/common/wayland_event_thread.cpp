// SPDX-License-Identifier: GPL-3.0-or-later
#include "automation/wayland/common/wayland_event_thread.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>

namespace orvoca::automation {

// Owns one Wayland connection and a thread that does its event dispatch, queued work and a single
// timer. Other threads hand work in through run(), which queues a closure under mutex_, writes to
// the eventfd wakeFd_ and sleeps on finished_ until serve() has dealt with it. serve() loops over
// dispatchOnce(), runQueued() and the timer; work running there may read events itself through
// dispatchUntil() or roundtrip(), which take no further queued work. mutex_ guards the queue and
// stopping_, while the timer fields have no lock and belong to the connection's thread. Without a
// connection no thread is started.
WaylandEventThread::WaylandEventThread() {
    // A socket name is looked for in XDG_RUNTIME_DIR; without one libwayland would only print
    // an error.
    const char* name = std::getenv("WAYLAND_DISPLAY");
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (name == nullptr || name[0] == '\0' ||
        (name[0] != '/' && (runtime == nullptr || runtime[0] == '\0')))
        return;
    display_ = wl_display_connect(nullptr);
    if (display_ == nullptr) return;
    wakeFd_ = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    thread_ = std::thread([this] { serve(); });
}

WaylandEventThread::~WaylandEventThread() {
    if (display_ == nullptr) return;
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    const std::uint64_t one = 1;
    (void)!write(wakeFd_, &one, sizeof one);
    thread_.join();
    close(wakeFd_);
    wl_display_disconnect(display_);
}

bool WaylandEventThread::broken() const {
    return broken_ || (display_ != nullptr && wl_display_get_error(display_) != 0);
}

void WaylandEventThread::run(const std::function<void(wl_display*)>& work) {
    if (display_ == nullptr) return;
    bool done = false;
    std::unique_lock lock(mutex_);
    if (stopping_) return;
    // On a broken connection work is skipped but done is still set, so the caller does not hang.
    // done changes under the mutex run() waits with, so the notification cannot be missed.
    queue_.push_back([&] {
        if (!broken_) work(display_);
        wl_display_flush(display_);
        std::lock_guard doneLock(mutex_);
        done = true;
        finished_.notify_all();
    });
    const std::uint64_t one = 1;
    (void)!write(wakeFd_, &one, sizeof one);
    finished_.wait(lock, [&] { return done || stopping_; });
}

bool WaylandEventThread::dispatchOnce(int timeoutMs, bool wakeable) {
    if (broken_) return false;
    // libwayland refuses to prepare a read while events are queued, so those are dispatched first.
    // Once it agrees, the read must be either carried out or cancelled, as the branches below do.
    while (wl_display_prepare_read(display_) != 0) {
        if (wl_display_dispatch_pending(display_) < 0) {
            broken_ = true;
            return false;
        }
    }
    // Buffered requests must leave before the sleep, or the answer waited for might never come.
    wl_display_flush(display_);
    pollfd fds[2] = {{wl_display_get_fd(display_), POLLIN, 0}, {wakeFd_, POLLIN, 0}};
    // Inside work the wake-up is left for later: its queue waits until the work is done.
    const int ready = poll(fds, wakeable ? 2 : 1, timeoutMs);
    if (ready > 0 && (fds[0].revents & POLLIN) != 0) {
        if (wl_display_read_events(display_) < 0) broken_ = true;
    } else {
        wl_display_cancel_read(display_);
        if (ready > 0 && (fds[0].revents & (POLLERR | POLLHUP)) != 0) broken_ = true;
    }
    // Reading only sorts events into queues; their handlers run here.
    if (!broken_ && wl_display_dispatch_pending(display_) < 0) broken_ = true;
    return !broken_;
}

bool WaylandEventThread::dispatchUntil(const std::function<bool()>& done,
                                       Clock::time_point deadline) {
    while (!done()) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        // The cast cuts to whole milliseconds: 2.7 ms left gives 2, and the added 1 keeps poll
        // from waking before the deadline.
        if (left.count() <= 0 || !dispatchOnce(static_cast<int>(left.count()) + 1, false))
            return done();
    }
    return true;
}

bool WaylandEventThread::roundtrip(std::chrono::milliseconds limit) {
    bool answered = false;
    static const wl_callback_listener listener = {
        [](void* data, wl_callback* callback, std::uint32_t) {
            *static_cast<bool*>(data) = true;
            wl_callback_destroy(callback);
        }};
    // The listener destroys the callback when it fires, so the path after a timeout destroys only
    // one that has not fired.
    wl_callback* callback = wl_display_sync(display_);
    wl_callback_add_listener(callback, &listener, &answered);
    if (dispatchUntil([&] { return answered; }, Clock::now() + limit)) return true;
    // Given up on (a busy compositor may still answer): its answer must reach nothing, as
    // answered ends with this call.
    wl_callback_destroy(callback);
    return false;
}

void WaylandEventThread::setTimer(std::optional<Clock::time_point> when,
                                  std::function<void()> work) {
    timerAt_ = when;
    timerWork_ = std::move(work);
}

void WaylandEventThread::runQueued() {
    std::uint64_t count = 0;
    (void)!read(wakeFd_, &count, sizeof count);
    for (;;) {
        std::function<void()> work;
        {
            std::lock_guard lock(mutex_);
            if (queue_.empty()) return;
            work = std::move(queue_.front());
            queue_.pop_front();
        }
        // Runs unlocked, since the closure run() queued takes mutex_ itself at its end.
        work();
    }
}

void WaylandEventThread::serve() {
    for (;;) {
        {
            std::lock_guard lock(mutex_);
            if (stopping_) break;
        }
        int timeout = -1;
        if (timerAt_) {
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(*timerAt_ - Clock::now());
            timeout = left.count() < 0 ? 0 : static_cast<int>(left.count()) + 1;
        }
        if (broken_) {
            // Only the wake-up is waited for, as the dead socket could report at once each round;
            // run() and the destructor are still heard.
            pollfd wake{wakeFd_, POLLIN, 0};
            poll(&wake, 1, -1);
        } else {
            dispatchOnce(timeout, true);
        }
        runQueued();
        // Once broken, the objects the timer's work uses may be going on another thread.
        if (!broken_ && timerAt_ && Clock::now() >= *timerAt_) {
            // Both timer fields are emptied before the work runs, so a timer it sets itself
            // survives.
            timerAt_.reset();
            auto work = std::move(timerWork_);
            if (work) work();
        }
    }
    // Work queued while stopping would wait for ever; let it go without running it.
    std::lock_guard lock(mutex_);
    queue_.clear();
    finished_.notify_all();
}

}  // namespace orvoca::automation
