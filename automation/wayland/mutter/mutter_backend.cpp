// SPDX-License-Identifier: GPL-3.0-or-later
#include "automation/wayland/mutter/mutter_backend.h"

#include <linux/input-event-codes.h>
#include <xkbcommon/xkbcommon.h>

#include <algorithm>
#include <cstdlib>
#include <mutex>
#include <thread>

#include "automation/wayland/common/say_once.h"
#include "automation/wayland/common/wayland_event_thread.h"
#include "automation/wayland/keycodes/evdev_typist.h"
#include "automation/wayland/keycodes/paste_wait.h"
#include "automation/wayland/keycodes/seat_keymap.h"
#include "automation/wayland/mutter/dbus_call.h"
#include "automation/wayland/mutter/remote_desktop_session.h"
#include "automation/wayland/mutter/shell_windows.h"

namespace orvoca::automation {
namespace {

using Clock = std::chrono::steady_clock;

// mutter makes the seat's keyboard and pointer with their first event; the programs learn of
// them later than we do, and events sent before they have are lost. The first use waits for
// our seat to show the device (at most kDeviceLimit) and then kDeviceSettle for the programs.
constexpr auto kDeviceLimit = std::chrono::milliseconds(1000);
// How long a Caps Lock press may take to show in mutter's state: a busy machine may take more
// than a second, and a second press made on the old state would turn the lock off again.
constexpr auto kCapsLockLimit = std::chrono::milliseconds(3000);
constexpr auto kDeviceSettle = std::chrono::milliseconds(250);

GDBusConnection* privateSessionBus() {
    gchar* address = g_dbus_address_get_for_bus_sync(G_BUS_TYPE_SESSION, nullptr, nullptr);
    if (address == nullptr) return nullptr;
    // A connection of our own: the remote desktop session ends with it, and nobody else's use
    // of the shared one can close it under us.
    GDBusConnection* bus = g_dbus_connection_new_for_address_sync(
        address,
        static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                          G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
        nullptr, nullptr, nullptr);
    g_free(address);
    if (bus != nullptr) g_dbus_connection_set_exit_on_close(bus, FALSE);
    return bus;
}

bool nameHasOwner(GDBusConnection* bus, const char* name) {
    Variant reply = dbusCall(bus, "org.freedesktop.DBus", "/org/freedesktop/DBus",
                             "org.freedesktop.DBus", "NameHasOwner", g_variant_new("(s)", name));
    gboolean owned = FALSE;
    if (reply && g_variant_is_of_type(reply.get(), G_VARIANT_TYPE("(b)")))
        g_variant_get(reply.get(), "(b)", &owned);
    return owned != FALSE;
}

// The compositor's keyboard map and pointer, as a Wayland client of it sees them.
struct Seat {
    explicit Seat(WaylandEventThread& t) : thread(t) {}
    ~Seat() {
        keymap.reset();
        if (seat != nullptr) wl_seat_destroy(seat);
    }
    WaylandEventThread& thread;
    wl_seat* seat = nullptr;
    std::unique_ptr<SeatKeymap> keymap;
    KeymapIndex latest;
};

const wl_registry_listener kRegistryListener = {
    [](void* data, wl_registry* registry, std::uint32_t name, const char* interface,
       std::uint32_t version) {
        auto& s = *static_cast<Seat*>(data);
        if (std::string_view(interface) == wl_seat_interface.name && s.seat == nullptr)
            s.seat = static_cast<wl_seat*>(
                wl_registry_bind(registry, name, &wl_seat_interface, std::min(version, 5u)));
    },
    [](void*, wl_registry*, std::uint32_t) {},
};

class MutterBackend final : public Backend {
public:
    ~MutterBackend() override {
        if (session_) {
            session_->setTimer(std::nullopt, {});
            std::lock_guard lock(typing_);
            typist_.releaseHeld();
        }
        session_.reset();
        if (wayland_) wayland_->run([this](wl_display*) { seat_.reset(); });
        if (bus_ != nullptr) g_object_unref(bus_);
    }

    std::string_view name() const override { return "mutter"; }

    // Starts the remote desktop session once, on the first question.
    bool available() override {
        if (tried_) return session_ != nullptr;
        tried_ = true;
        const char* display = std::getenv("WAYLAND_DISPLAY");
        if (display == nullptr || *display == '\0') return false;
        bus_ = privateSessionBus();
        if (bus_ == nullptr || !nameHasOwner(bus_, "org.gnome.Mutter.RemoteDesktop")) return false;
        session_ = RemoteDesktopSession::start(bus_);
        if (!session_) return false;
        windows_ = std::make_unique<ShellWindows>(bus_);
        // mutter's seat gains its keyboard with the first key of a virtual keyboard, and
        // asking a seat without one for its keyboard crashes mutter 43: a lone Shift first.
        session_->keysym(XKB_KEY_Shift_L, true);
        session_->keysym(XKB_KEY_Shift_L, false);
        wayland_ = std::make_unique<WaylandEventThread>();
        wayland_->run([this](wl_display* d) {
            seat_ = std::make_unique<Seat>(*wayland_);
            wl_registry* registry = wl_display_get_registry(d);
            wl_registry_add_listener(registry, &kRegistryListener, seat_.get());
            wayland_->roundtrip();
            wl_registry_destroy(registry);
            if (seat_->seat == nullptr) return;
            seat_->keymap = std::make_unique<SeatKeymap>(
                seat_->seat, [s = seat_.get()](KeymapIndex k) { s->latest = std::move(k); });
            waitForDevice(WL_SEAT_CAPABILITY_KEYBOARD);
            // The keyboard's map follows.
            wayland_->roundtrip();
        });
        std::this_thread::sleep_for(kDeviceSettle);
        return true;
    }

    Capabilities capabilities() override {
        Capabilities c;
        if (!available()) return c;
        c.keys = !currentKeymap().empty();
        c.pointer = session_->hasStream();
        c.capsLock = c.keys && session_->capsLocked().has_value();
        c.windows = windows_->present();
        return c;
    }

    void sendKeys(const std::vector<KeyAction>& actions) override {
        if (!available()) return;
        std::lock_guard lock(typing_);
        typist_.setKeymap(currentKeymap());
        if (typist_.keymap().empty())
            return sayOnce("GNOME: mutter's keyboard map is not known; keys are not sent");
        // With the lock on, the letters went with it off: the next call must not find the
        // state of the moment between.
        if (const auto capsLeft = typist_.type(actions, session_->capsLocked()))
            waitForCapsLock(*capsLeft);
        session_->setTimer(typist_.heldDeadline(), [this] {
            // A call that types now may wait for the session's thread (a paste being
            // fetched): the timer tries again shortly instead of waiting here.
            std::unique_lock busy(typing_, std::try_to_lock);
            if (!busy.owns_lock()) return false;
            typist_.releaseHeld();
            return true;
        });
    }

    Point pointerPosition() override {
        if (!available()) return {};
        const auto pointer = windows_->pointer();
        const auto active = windows_->active();
        if (!pointer || !active) {
            sayShellExtensionMissing();
            return {};
        }
        return {pointer->first - active->x, pointer->second - active->y};
    }

    void click(Point position, MouseButton button) override {
        if (!available()) return;
        if (!session_->hasStream())
            return sayOnce(
                "GNOME: mutter moves the pointer only within a screen cast stream, "
                "which needs PipeWire; clicks do nothing");
        Point origin;
        if (auto active = windows_->active()) {
            origin = {active->x, active->y};
        } else {
            sayOnce(
                "GNOME: without the shell extension windows@orvoca the active window is not "
                "known; click positions are taken on the screen");
        }
        const Point at{origin.x + position.x, origin.y + position.y};
        session_->pointerTo(at.x, at.y);
        if (!pointerShown_) {
            wayland_->run([this](wl_display*) { waitForDevice(WL_SEAT_CAPABILITY_POINTER); });
            std::this_thread::sleep_for(kDeviceSettle);
            pointerShown_ = true;
            // Now the window under it learns that the pointer entered it.
            session_->pointerTo(at.x, at.y);
        }
        const std::uint32_t code = button == MouseButton::Right ? BTN_RIGHT : BTN_LEFT;
        session_->button(code, true);
        session_->button(code, false);
    }

    void setCapsLock(bool on) override {
        if (!available()) return;
        const auto locked = session_->capsLocked();
        if (!locked)
            return sayOnce("GNOME: mutter does not tell the Caps Lock state; it is left alone");
        if (*locked == on) return;
        std::lock_guard lock(typing_);
        typist_.setKeymap(currentKeymap());
        typist_.tapKeysym(XKB_KEY_Caps_Lock, 0);
        waitForCapsLock(on);
    }

    void blockInput(bool) override {
        sayOnce("GNOME lets no program block the user's keyboard and mouse; input stays allowed");
    }

    void minimizeAll() override {
        if (available() && !windows_->minimizeAll()) sayShellExtensionMissing();
    }
    void maximize(std::string_view title) override { act(title, "maximize"); }
    void minimize(std::string_view title) override { act(title, "minimize"); }
    void close(std::string_view title) override { act(title, "close"); }
    void hide(std::string_view) override {
        sayOnce("GNOME cannot hide a window; hiding and showing windows do nothing");
    }
    void show(std::string_view) override {
        sayOnce("GNOME cannot hide a window; hiding and showing windows do nothing");
    }

    std::string activeTitle() override {
        const auto w = activeWindow();
        return w ? w->title : std::string();
    }
    // WM_CLASS for X11 windows, the app id for Wayland ones.
    std::string activeClass() override {
        const auto w = activeWindow();
        return w ? w->wmClass : std::string();
    }

private:
    // mutter tells the new state a moment after the key: a question asked before that (the next
    // call, or typing) would get the old one and press the key again.
    void waitForCapsLock(bool on) {
        const auto end = Clock::now() + kCapsLockLimit;
        while (session_->capsLocked() != std::optional<bool>(on) && Clock::now() < end)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }

    // On the Wayland thread.
    void waitForDevice(std::uint32_t capability) {
        wayland_->dispatchUntil(
            [&] {
                return seat_ && seat_->keymap &&
                       (seat_->keymap->seatCapabilities() & capability) != 0;
            },
            Clock::now() + kDeviceLimit);
    }

    KeymapIndex currentKeymap() {
        KeymapIndex k;
        wayland_->run([&](wl_display*) {
            wayland_->roundtrip();
            if (seat_) k = seat_->latest;
        });
        return k;
    }

    // Pastes text the keyboard map lacks through the session's clipboard, and puts the former
    // clipboard back once the window has fetched it. With nothing on the clipboard before, it
    // keeps the text: the session cannot empty it.
    void paste(const std::string& text) {
        ClipboardContents former = session_->readSelection();
        session_->putSelection(textContents(text));
        const unsigned before = session_->fetches();
        if (typist_.tapKeysym(XKB_KEY_v, kCtrl))
            waitWhilePasteIsFetched(
                before, [&] { return session_->fetches(); },
                [&](unsigned seen, PasteClock::time_point until) {
                    session_->waitForFetch(seen, until);
                });
        if (!former.empty()) session_->putSelection(std::move(former));
    }

    std::optional<ShellWindow> activeWindow() {
        if (!available()) return std::nullopt;
        auto w = windows_->active();
        if (!w) sayShellExtensionMissing();
        return w;
    }

    void act(std::string_view title, const char* action) {
        if (!available()) return;
        if (const std::uint64_t id = windows_->byTitle(title)) windows_->act(id, action);
    }

    bool tried_ = false;
    GDBusConnection* bus_ = nullptr;
    std::unique_ptr<RemoteDesktopSession> session_;
    std::unique_ptr<ShellWindows> windows_;
    std::unique_ptr<WaylandEventThread> wayland_;
    std::unique_ptr<Seat> seat_;  // on the Wayland thread only
    bool pointerShown_ = false;
    std::mutex typing_;  // one typist at a time: a call or the held keys' time limit
    EvdevTypist typist_{[this](std::uint32_t code, bool down) { session_->key(code, down); },
                        [this](const std::string& text) { paste(text); }};
};

}  // namespace

std::unique_ptr<Backend> makeMutterBackend() {
    return std::make_unique<MutterBackend>();
}

}  // namespace orvoca::automation
