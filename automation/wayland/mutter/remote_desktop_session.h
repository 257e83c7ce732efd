// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A session of mutter's remote desktop interface (org.gnome.Mutter.RemoteDesktop), on a bus
// connection of our own, with a screen cast stream of the primary monitor (the pointer moves
// only within a stream) and the session's clipboard. mutter asks nobody for consent; it ends
// the session when the connection closes, crash included, and lets go of its keys then.
// Its own thread answers the clipboard between calls.

#include <gio/gio.h>

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "automation/wayland/keycodes/clipboard_contents.h"

namespace orvoca::automation {

class RemoteDesktopSession {
public:
    using Clock = std::chrono::steady_clock;

    // Starts a session; nullptr when the bus has no remote desktop or it refuses.
    static std::unique_ptr<RemoteDesktopSession> start(GDBusConnection* bus);
    ~RemoteDesktopSession();
    RemoteDesktopSession(const RemoteDesktopSession&) = delete;
    RemoteDesktopSession& operator=(const RemoteDesktopSession&) = delete;

    void key(std::uint32_t evdevCode, bool down);
    void keysym(std::uint32_t keysym, bool down);
    // Whether the pointer can be moved: the monitor's stream is running.
    bool hasStream() const { return !stream_.empty(); }
    // To a position on the screen.
    void pointerTo(int x, int y);
    void button(std::uint32_t evdevCode, bool down);
    // nullopt when mutter does not tell.
    std::optional<bool> capsLocked();

    // The clipboard as programs see it; empty when nothing is on it.
    ClipboardContents readSelection();
    // Puts contents on the clipboard, served from here until another program takes it.
    void putSelection(ClipboardContents contents);
    unsigned fetches();
    // Waits until fetches() differs from before or until passes.
    void waitForFetch(unsigned before, Clock::time_point until);

    // Runs work on the session's thread at when (nothing when nullopt), replacing what was set
    // before; work that returns false is tried again shortly.
    void setTimer(std::optional<Clock::time_point> when, std::function<bool()> work);

    // Signal entry points, on the session's thread.
    void streamAdded();
    void transfer(const char* type, std::uint32_t serial);
    void ownerChanged(GVariant* options);
    bool runTimer();

private:
    explicit RemoteDesktopSession(GDBusConnection* bus);
    bool open();
    void subscribe(const char* interface, const char* signal, const std::string& path);

    GDBusConnection* bus_;
    std::string session_;
    std::string screenCast_;
    std::string stream_;
    GMainContext* context_ = nullptr;
    GMainLoop* loop_ = nullptr;
    std::thread thread_;
    std::vector<guint> subscriptions_;

    std::mutex mutex_;  // what the session's thread changes
    std::condition_variable changed_;
    bool streamReady_ = false;
    bool sessionOwnsSelection_ = false;
    std::vector<std::string> selectionTypes_;
    ClipboardContents owned_;
    unsigned fetches_ = 0;
    GSource* timer_ = nullptr;  // on the session's thread only
    std::function<bool()> timerWork_;
};

}  // namespace orvoca::automation
