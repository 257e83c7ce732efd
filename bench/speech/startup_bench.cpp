// SPDX-License-Identifier: GPL-3.0-or-later
// Start-up of the built voicecontrol beside a minimal Qt program that shows one window, started in
// turn in each round of one run (the ratio is the median of the rounds' ratios): the time from
// starting the process to its first window being mapped on the X server, and with the speech back
// end also to the recognizer being ready (the default Chinese scheme loaded, control started and
// the microphone opened: the sound server announces the recording stream).
//
//   dbus-run-session run_with_sound_server.sh run_with_x_server.sh startup_bench [runs]
//
// A desktop session has a session bus; without one, Qt's tray icon starts a bus of its own
// (dbus-launch) and waits for it, which no user's start-up does.

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QProcess>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "bench/speech/voicecontrol_run.h"

// After Qt: Xlib defines Bool and Status.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace {

using namespace orvoca;
using namespace orvoca::bench;

double millisecondsBetween(Clock::time_point from, Clock::time_point to) {
    return std::chrono::duration<double, std::milli>(to - from).count();
}

// Top-level windows as the X server maps them, by the process that owns them.
class WindowMaps {
public:
    WindowMaps() : display_(XOpenDisplay(nullptr)) {
        if (display_ == nullptr) return;
        XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });  // windows that are gone
        pidAtom_ = XInternAtom(display_, "_NET_WM_PID", False);
        XSelectInput(display_, DefaultRootWindow(display_), SubstructureNotifyMask);
        XSync(display_, False);
    }
    ~WindowMaps() {
        if (display_ != nullptr) XCloseDisplay(display_);
    }
    bool isOpen() const { return display_ != nullptr; }

    // When the first window of process `pid` was mapped; nothing within `seconds`.
    std::optional<Clock::time_point> awaitMapped(qint64 pid, double seconds) {
        const auto deadline = Clock::now() + std::chrono::duration<double>(seconds);
        while (Clock::now() < deadline) {
            while (XPending(display_) > 0) {
                XEvent event;
                XNextEvent(display_, &event);
                if (event.type == CreateNotify && !event.xcreatewindow.override_redirect) {
                    // A window manager maps a reparented window inside its frame: the window's
                    // own map is seen through its structure events.
                    const Window window = event.xcreatewindow.window;
                    XSelectInput(display_, window, StructureNotifyMask);
                    XWindowAttributes attributes;
                    if (XGetWindowAttributes(display_, window, &attributes) != 0 &&
                        attributes.map_state != IsUnmapped && ownerOf(window) == pid)
                        return Clock::now();
                } else if (event.type == MapNotify && !event.xmap.override_redirect &&
                           ownerOf(event.xmap.window) == pid) {
                    return Clock::now();
                }
            }
            pollfd ready{ConnectionNumber(display_), POLLIN, 0};
            ::poll(&ready, 1, 1);
        }
        return std::nullopt;
    }

private:
    qint64 ownerOf(Window window) {
        Atom type = None;
        int format = 0;
        unsigned long count = 0, after = 0;
        unsigned char* data = nullptr;
        qint64 pid = -1;
        if (XGetWindowProperty(display_, window, pidAtom_, 0, 1, False, XA_CARDINAL, &type, &format,
                               &count, &after, &data) == Success &&
            data != nullptr && count == 1 && format == 32) {
            pid = qint64(*reinterpret_cast<unsigned long*>(data));
        }
        if (data != nullptr) XFree(data);
        return pid;
    }

    Display* display_;
    Atom pidAtom_ = None;
};

// The sound server's announcements of new recording streams, as `pactl subscribe` prints them.
class RecordingStreams {
public:
    RecordingStreams() {
        int out[2];
        if (::pipe(out) != 0) return;
        pid_ = ::fork();
        if (pid_ == 0) {
            ::dup2(out[1], STDOUT_FILENO);
            ::close(out[0]);
            ::close(out[1]);
            // Line by line: pactl buffers a pipe.
            ::execlp("stdbuf", "stdbuf", "-oL", "pactl", "subscribe", nullptr);
            ::_exit(127);
        }
        ::close(out[1]);
        reader_ = std::thread([this, fd = out[0]] { readLines(fd); });
        // pactl has subscribed once it has connected; give it the time.
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
    }
    ~RecordingStreams() {
        if (pid_ > 0) {
            ::kill(pid_, SIGTERM);
            ::waitpid(pid_, nullptr, 0);
        }
        if (reader_.joinable()) reader_.join();
    }

    // When the first stream after `since` was announced; nothing within `seconds`.
    std::optional<Clock::time_point> awaitNew(Clock::time_point since, double seconds) {
        const auto deadline = Clock::now() + std::chrono::duration<double>(seconds);
        while (Clock::now() < deadline) {
            {
                std::lock_guard lock(mutex_);
                for (const auto at : announced_) {
                    if (at >= since) return at;
                }
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return std::nullopt;
    }

private:
    void readLines(int fd) {
        std::string pending;
        char buffer[4096];
        for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) > 0;) {
            const auto now = Clock::now();
            pending.append(buffer, size_t(n));
            for (size_t end; (end = pending.find('\n')) != std::string::npos;) {
                if (pending.substr(0, end).starts_with("Event 'new' on source-output")) {
                    std::lock_guard lock(mutex_);
                    announced_.push_back(now);
                }
                pending.erase(0, end + 1);
            }
        }
        ::close(fd);
    }

    pid_t pid_ = -1;
    std::thread reader_;
    std::mutex mutex_;
    std::vector<Clock::time_point> announced_;
};

struct Times {
    // `ratio`: each run's window time over the minimal window's in the same round, so that the
    // machine's load drifting between rounds does not move it.
    std::vector<double> window, ready, ratio;
};

void printRange(const std::vector<double>& values) {
    if (values.empty()) {
        std::printf("none");
        return;
    }
    std::printf("%.0f / %.0f / %.0f ms", percentile(values, 0), percentile(values, 0.5),
                percentile(values, 1));
}

}  // namespace

int main(int argc, char** argv) {
    const int runs = argc > 1 ? std::atoi(argv[1]) : 5;
    WindowMaps maps;
    RecordingStreams streams;
    if (!maps.isOpen()) {
        std::fprintf(stderr, "no X server: run beside run_with_x_server.sh\n");
        return 1;
    }
    const std::string minimalProgram =
        (std::filesystem::path(argv[0]).parent_path() / "minimal_qt_window").string();
    const std::map<std::string, std::string> chinese = {
        {"leixing", "0"}, {"moshi", "1"}, {"load", "中文:常用命令"}, {"start", "真"}};
    std::map<std::string, std::string> text = chinese;
    text["recognizer"] = "text";

    Times minimal, speech, textBackEnd;
    // The first round warms the caches and is not counted.
    for (int round = 0; round <= runs; ++round) {
        const bool counted = round > 0;
        {
            QProcess process;
            const auto start = Clock::now();
            process.start(QString::fromStdString(minimalProgram), {});
            process.waitForStarted(10000);
            const auto mapped = maps.awaitMapped(process.processId(), 10);
            if (!mapped) continue;
            if (counted) minimal.window.push_back(millisecondsBetween(start, *mapped));
            process.kill();
            process.waitForFinished(5000);
        }
        struct BackEnd {
            const std::map<std::string, std::string>& settings;
            Times& times;
            bool speech;
        };
        for (const BackEnd& backEnd :
             {BackEnd{chinese, speech, true}, BackEnd{text, textBackEnd, false}}) {
            VoicecontrolRun run(backEnd.settings);
            const auto mapped = maps.awaitMapped(run.processId(), 10);
            const auto ready =
                backEnd.speech ? streams.awaitNew(run.startedAt(), 10) : std::nullopt;
            if (!counted) continue;
            if (mapped && !minimal.window.empty()) {
                backEnd.times.window.push_back(millisecondsBetween(run.startedAt(), *mapped));
                backEnd.times.ratio.push_back(backEnd.times.window.back() / minimal.window.back());
            }
            if (ready) backEnd.times.ready.push_back(millisecondsBetween(run.startedAt(), *ready));
        }
    }
    std::printf("start -> window (%d runs, min / median / max): minimal Qt window ", runs);
    printRange(minimal.window);
    std::printf("; voicecontrol, speech back end ");
    printRange(speech.window);
    std::printf(" (x %.1f), recognizer ready ", percentile(speech.ratio, 0.5));
    printRange(speech.ready);
    std::printf("; text back end ");
    printRange(textBackEnd.window);
    std::printf(" (x %.1f)\n", percentile(textBackEnd.ratio, 0.5));
    return minimal.window.empty() || speech.window.empty() ? 1 : 0;
}
