// SPDX-License-Identifier: GPL-3.0-or-later
#include "automation/x11/x_connection.h"

#include <X11/extensions/XInput2.h>
#include <X11/extensions/XTest.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <condition_variable>
#include <mutex>
#include <thread>

#include "automation/x11/key_typer.h"

namespace orvoca::automation {
namespace {

std::mutex callMutex;
Display* display = nullptr;
ConnectionState state;
// Set by Xlib's exit handler when the connection broke; read after the call's XSync.
bool connectionLost = false;

// Xlib calls this instead of ending the process; once it returns, the Display makes no more
// requests and the call runs to its end on it. Nothing unwinds through Xlib's C frames.
void onConnectionLost(Display*, void*) {
    connectionLost = true;
}
int onIoError(Display*) {
    return 0;
}
int onProtocolError(Display*, XErrorEvent*) {
    return 0;
}

// The handlers are process-wide; ours are in place only while a call runs, so the host
// program's own handlers stay untouched otherwise.
class HandlerScope {
public:
    HandlerScope()
        : previousError_(XSetErrorHandler(onProtocolError)),
          previousIo_(XSetIOErrorHandler(onIoError)) {}
    ~HandlerScope() {
        XSetErrorHandler(previousError_);
        XSetIOErrorHandler(previousIo_);
    }
    HandlerScope(const HandlerScope&) = delete;
    HandlerScope& operator=(const HandlerScope&) = delete;

private:
    XErrorHandler previousError_;
    XIOErrorHandler previousIo_;
};

// Whether the server has closed the socket, found without a request.
bool serverHasGone(Display* d) {
    pollfd p{ConnectionNumber(d), POLLIN | POLLRDHUP, 0};
    if (poll(&p, 1, 0) <= 0) return false;
    if ((p.revents & (POLLHUP | POLLERR | POLLRDHUP)) != 0) return true;
    char byte = 0;
    return recv(p.fd, &byte, 1, MSG_PEEK | MSG_DONTWAIT) == 0;
}

// The Display of a broken connection cannot be closed through Xlib: its extensions' close hooks
// free their records twice after an I/O error. Its socket is closed and the rest is left
// behind, once per lost server.
void abandon() {
    if (display != nullptr) close(ConnectionNumber(display));
    display = nullptr;
    connectionLost = false;
    state = ConnectionState{};
}

ServerFeatures probe(Display* d) {
    ServerFeatures features;
    int event = 0, error = 0, major = 0, minor = 0;
    features.xtest = XTestQueryExtension(d, &event, &error, &major, &minor) == True;
    int opcode = 0;
    if (XQueryExtension(d, "XInputExtension", &opcode, &event, &error) == True) {
        major = 2;
        minor = 0;
        features.xinput2 = XIQueryVersion(d, &major, &minor) == Success;
    }
    return features;
}

Display* connected() {
    if (display != nullptr && serverHasGone(display)) abandon();
    if (display == nullptr) {
        display = XOpenDisplay(nullptr);
        if (display == nullptr) return nullptr;
        XSetIOErrorExitHandler(display, onConnectionLost, nullptr);
        state.features = probe(display);
    }
    // Events nobody asked for (keyboard mapping changes) are read off so they never pile up.
    while (!connectionLost && XPending(display) > 0) {
        XEvent event;
        XNextEvent(display, &event);
    }
    return connectionLost ? nullptr : display;
}

// Runs work on the connection, then syncs and drops the connection when it broke on the way.
// Called with callMutex held.
void runOnDisplay(const std::function<void(Display*, ConnectionState&)>& work) {
    HandlerScope handlers;
    Display* d = connected();
    if (d != nullptr) {
        try {
            work(d, state);
        } catch (...) {
            // A failed call (out of memory) ends here; the C interface never throws.
        }
        XSync(d, False);
        if (!connectionLost)
            state.heldKeyGuard->update(
                DisplayString(d),
                std::vector<unsigned>(state.keys.held.begin(), state.keys.held.end()));
    }
    if (connectionLost) abandon();
}

// Lets go of keys held too long and gives back rested lent keycodes while no call comes: a
// thread of its own that sleeps until the keys' next deadline.
class KeyTidier {
public:
    KeyTidier() = default;
    KeyTidier(const KeyTidier&) = delete;
    KeyTidier& operator=(const KeyTidier&) = delete;
    ~KeyTidier() { stop(); }

    // Called with callMutex held, after each call.
    void schedule(std::optional<Clock::time_point> due) {
        std::lock_guard lock(mutex_);
        due_ = due;
        if (due_ && !thread_.joinable() && !stopping_) thread_ = std::thread([this] { run(); });
        wake_.notify_one();
    }

    void stop() {
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        wake_.notify_one();
        if (thread_.joinable()) thread_.join();
    }

private:
    void run() {
        std::unique_lock lock(mutex_);
        while (!stopping_) {
            if (!due_) {
                wake_.wait(lock);
                continue;
            }
            if (Clock::now() < *due_) {
                wake_.wait_until(lock, *due_);
                continue;
            }
            due_.reset();
            lock.unlock();
            {
                std::lock_guard call(callMutex);
                if (display != nullptr) {
                    runOnDisplay(
                        [](Display* d, ConnectionState& s) { tidyKeys(d, s.keys, Clock::now()); });
                }
                schedule(nextTidy(state.keys));
            }
            lock.lock();
        }
    }

    std::mutex mutex_;
    std::condition_variable wake_;
    std::optional<Clock::time_point> due_;
    bool stopping_ = false;
    std::thread thread_;
};

// The connection ends with the library, when the program unloads it or exits: held keys are
// let go and lent keycodes given back first.
struct Library {
    Library() = default;
    Library(const Library&) = delete;
    Library& operator=(const Library&) = delete;
    ~Library() {
        tidier.stop();
        std::lock_guard lock(callMutex);
        if (display == nullptr) return;
        HandlerScope handlers;
        if (serverHasGone(display)) {
            abandon();
            return;
        }
        releaseKeys(display, state.keys);
        XSync(display, False);
        if (connectionLost) {
            abandon();
            return;
        }
        XCloseDisplay(display);
        display = nullptr;
    }
    KeyTidier tidier;
} library;

}  // namespace

bool connectionBroken() {
    return connectionLost;
}

void onDisplay(const std::function<void(Display*, ConnectionState&)>& work) {
    std::lock_guard lock(callMutex);
    runOnDisplay(work);
    library.tidier.schedule(nextTidy(state.keys));
}

}  // namespace orvoca::automation
