// SPDX-License-Identifier: GPL-3.0-or-later
#include "automation/wayland/kwin/kwin_backend.h"

#include <linux/input-event-codes.h>
#include <xkbcommon/xkbcommon.h>

#include <algorithm>
#include <cstdlib>
#include <optional>

#include "automation/held_key_guard.h"
#include "automation/wayland/common/say_once.h"
#include "automation/wayland/keycodes/evdev_typist.h"
#include "automation/wayland/keycodes/paste_wait.h"
#include "automation/wayland/keycodes/seat_keymap.h"
#include "automation/wayland/common/wayland_event_thread.h"
#include "automation/wayland/kwin/data_control_clipboard.h"
#include "automation/wayland/kwin/kwin_pointer_script.h"
#include "automation/wayland/kwin/plasma_windows.h"
#include "fake-input-client-protocol.h"
#include "keystate-client-protocol.h"
#include "plasma-window-management-client-protocol.h"
#include "wlr-data-control-unstable-v1-client-protocol.h"

namespace orvoca::automation {
namespace {

using Clock = WaylandEventThread::Clock;

// Window management: 6 brings the frame; above 12 windows are named by uuid, which the
// number ids make unneeded.
constexpr std::uint32_t kWindowManagementVersion = 12;

constexpr std::uint32_t kActive = ORG_KDE_PLASMA_WINDOW_MANAGEMENT_STATE_ACTIVE;
constexpr std::uint32_t kMinimized = ORG_KDE_PLASMA_WINDOW_MANAGEMENT_STATE_MINIMIZED;
constexpr std::uint32_t kMaximized = ORG_KDE_PLASMA_WINDOW_MANAGEMENT_STATE_MAXIMIZED;
constexpr std::uint32_t kMinimizable = ORG_KDE_PLASMA_WINDOW_MANAGEMENT_STATE_MINIMIZABLE;
constexpr std::uint32_t kSkipTaskbar = ORG_KDE_PLASMA_WINDOW_MANAGEMENT_STATE_SKIPTASKBAR;

constexpr const char* kNoFakeInput =
    "KWin offers its fake input only to programs its desktop file names "
    "(X-KDE-Wayland-Interfaces=org_kde_kwin_fake_input); keys and clicks do nothing";
constexpr const char* kNoWindows =
    "KWin offers its window management only to programs its desktop file names "
    "(X-KDE-Wayland-Interfaces=org_kde_plasma_window_management); window commands do nothing";

// Everything here is used on the connection's thread only.
struct Session {
    // The thread is kept by reference and ~Session() still makes a round trip on it, so it has to
    // outlive the Session.
    explicit Session(WaylandEventThread& t) : thread(t) {}

    WaylandEventThread& thread;
    wl_display* display = nullptr;
    // Decides whether the Session survives: start() stops early while this is false, and
    // available() then drops the Session.
    bool kde = false;  // a global only KWin offers was seen (Plasma's; wlroots has KDE's too)
    wl_seat* seat = nullptr;
    org_kde_kwin_fake_input* fakeInput = nullptr;
    zwlr_data_control_manager_v1* dataControl = nullptr;
    org_kde_plasma_window_management* windowManagement = nullptr;
    org_kde_kwin_keystate* keystate = nullptr;
    // Filled by start(), and left null where KWin did not offer what the helper needs. Code using
    // one of these three checks it first.
    std::unique_ptr<SeatKeymap> keymap;
    std::unique_ptr<DataControlClipboard> clipboard;
    std::unique_ptr<PlasmaWindows> windows;
    // The state last reported by KWin. It is false until the first report, so type() passes it on
    // only when keystate is bound.
    bool capsLocked = false;
    // KWin keeps keys of a fake input pressed after their client died.
    HeldKeyGuard guard{"orvoca-kwin-key-guard"};
    // Both callbacks capture this, so the Session has to stay at one address; available() moves
    // only the unique_ptr that owns it. The first uses fakeInput unchecked, which is why keys are
    // sent only after canType() said yes.
    EvdevTypist typist{
        [this](std::uint32_t code, bool down) {
            org_kde_kwin_fake_input_keyboard_key(
                fakeInput, code,
                down ? WL_KEYBOARD_KEY_STATE_PRESSED : WL_KEYBOARD_KEY_STATE_RELEASED);
            // Without the flush the key would wait in the client's buffer until the next round
            // trip.
            wl_display_flush(display);
        },
        [this](const std::string& text) { paste(text); }};

    ~Session() {
        // Keys go first, while fakeInput still exists to carry their release. The helpers follow,
        // before the proxies they were built on.
        typist.releaseHeld();
        clipboard.reset();
        // PlasmaWindows destroys the windowManagement proxy itself, so that one is missing from
        // the list below; destroying it here as well would free it twice.
        windows.reset();
        keymap.reset();
        if (keystate != nullptr) org_kde_kwin_keystate_destroy(keystate);
        if (dataControl != nullptr) zwlr_data_control_manager_v1_destroy(dataControl);
        if (fakeInput != nullptr) org_kde_kwin_fake_input_destroy(fakeInput);
        if (seat != nullptr) wl_seat_destroy(seat);
        // Sends what is still buffered, releases included, and waits until the compositor has
        // handled it.
        thread.roundtrip();
    }

    void start(wl_display* d);

    // The keyboard map arrives during start()'s later round trips, so this can be false even with
    // the fake input bound.
    bool canType() const { return fakeInput != nullptr && !typist.keymap().empty(); }

    // Types text the keyboard map lacks: on the clipboard, pasted with Ctrl+V, and the former
    // clipboard put back once the window has fetched it.
    void paste(const std::string& text) {
        if (!clipboard) {
            sayOnce(
                "KWin offers no clipboard control; characters the keyboard map lacks are "
                "not typed");
            return;
        }
        // Has to be read before put() replaces the selection, or there would be nothing to
        // restore.
        ClipboardContents former = clipboard->read();
        clipboard->put(textContents(text));
        thread.roundtrip();
        // Counted after the round trip, so a program that fetches every new selection at once is
        // not mistaken for the window that pastes. With 2 fetches here, the wait looks for a count
        // other than 2.
        const unsigned before = clipboard->fetches();
        if (typist.tapKeysym(XKB_KEY_v, kCtrl))
            waitWhilePasteIsFetched(
                before, [&] { return clipboard->fetches(); },
                [&](unsigned seen, PasteClock::time_point until) {
                    // Returns when the count moves on from seen or when until is reached, so a
                    // window that never fetches cannot hold this up for good.
                    thread.dispatchUntil([&] { return clipboard->fetches() != seen; }, until);
                });
        // A window fetches the text only when it handles Ctrl+V. Put back any earlier, the former
        // contents would be pasted instead. If the clipboard was empty before, this clears it.
        clipboard->put(std::move(former));
        thread.roundtrip();
    }

    // Also runs as the timer's callback set in type(). The guard is told last, so that it gets the
    // list as it stands after the release and not keys that are already up.
    void releaseHeld() {
        typist.releaseHeld();
        thread.setTimer(std::nullopt, {});
        tellGuard();
    }

    // Gives the guard the whole set of held codes and not a difference, so it is to be called
    // after every change of that set.
    void tellGuard() {
        const char* name = std::getenv("WAYLAND_DISPLAY");
        guard.update(name != nullptr ? name : "",
                     std::vector<unsigned>(typist.held().begin(), typist.held().end()));
    }

    void type(const std::vector<KeyAction>& actions) {
        thread.roundtrip();  // the latest keyboard map and Caps Lock state
        // Without the key states interface the Caps Lock state is unknown, and nullopt says so;
        // passing false would claim that it is off.
        typist.type(actions, keystate != nullptr ? std::optional<bool>(capsLocked) : std::nullopt);
        // Keys that the actions leave down are let go at the typist's deadline, even if no further
        // command comes.
        thread.setTimer(typist.heldDeadline(), [this] { releaseHeld(); });
        thread.roundtrip();
        tellGuard();
    }

    // The pointer belongs to the window list and dies when an unmapped event is dispatched, so use
    // it before the next round trip. Unlike window(), this stays silent without window management,
    // since click() can do without an active window.
    const PlasmaWindow* activeWindow() {
        if (!windows) return nullptr;
        thread.roundtrip();
        return windows->active();
    }

    const PlasmaWindow* window(std::string_view title) {
        if (!windows) {
            sayOnce(kNoWindows);
            return nullptr;
        }
        thread.roundtrip();
        return windows->byTitle(title);
    }

    // The position counts from the active window's top left corner. With that window at 300, 200,
    // a click at 10, 20 lands on 310, 220 of the screen. Without an active window the origin keeps
    // its default.
    void click(Point at, MouseButton button) {
        Point origin;
        if (const PlasmaWindow* active = activeWindow()) origin = {active->x, active->y};
        org_kde_kwin_fake_input_pointer_motion_absolute(
            fakeInput, wl_fixed_from_int(origin.x + at.x), wl_fixed_from_int(origin.y + at.y));
        // Whatever is not Right is pressed as the left button.
        const std::uint32_t code = button == MouseButton::Right ? BTN_RIGHT : BTN_LEFT;
        org_kde_kwin_fake_input_button(fakeInput, code, WL_POINTER_BUTTON_STATE_PRESSED);
        org_kde_kwin_fake_input_button(fakeInput, code, WL_POINTER_BUTTON_STATE_RELEASED);
        thread.roundtrip();
    }
};

// Runs inside start()'s first round trip, once for each global, with the Session as data.
const wl_registry_listener kRegistryListener = {
    [](void* data, wl_registry* registry, std::uint32_t name, const char* interface,
       std::uint32_t version) {
        auto& s = *static_cast<Session*>(data);
        const std::string_view offered(interface);
        const auto bind = [&](const wl_interface* wanted, std::uint32_t most) {
            // Asking for more than the compositor offers is a protocol error, and a version above
            // most could bring events the listeners here have no function for. Window management
            // offered at 16 is bound at 12, offered at 10 it is bound at 10.
            return wl_registry_bind(registry, name, wanted, std::min(version, most));
        };
        // Stands outside the chain below because the window management global has to set the flag
        // and be bound as well.
        if (offered.starts_with("org_kde_plasma_")) s.kde = true;
        // With several seats the first one announced is used; the others are passed over.
        if (offered == wl_seat_interface.name && s.seat == nullptr) {
            s.seat = static_cast<wl_seat*>(bind(&wl_seat_interface, 5));
        } else if (offered == org_kde_kwin_fake_input_interface.name) {
            s.fakeInput =
                static_cast<org_kde_kwin_fake_input*>(bind(&org_kde_kwin_fake_input_interface, 4));
        } else if (offered == zwlr_data_control_manager_v1_interface.name) {
            s.dataControl = static_cast<zwlr_data_control_manager_v1*>(
                bind(&zwlr_data_control_manager_v1_interface, 2));
        } else if (offered == org_kde_plasma_window_management_interface.name) {
            s.windowManagement = static_cast<org_kde_plasma_window_management*>(
                bind(&org_kde_plasma_window_management_interface, kWindowManagementVersion));
        } else if (offered == org_kde_kwin_keystate_interface.name) {
            s.keystate =
                static_cast<org_kde_kwin_keystate*>(bind(&org_kde_kwin_keystate_interface, 4));
        }
    },
    [](void*, wl_registry*, std::uint32_t) {},
};

// Reports for other keys are ignored, and of the Caps Lock states only "locked" counts as on.
const org_kde_kwin_keystate_listener kKeystateListener = {
    [](void* data, org_kde_kwin_keystate*, std::uint32_t key, std::uint32_t state) {
        if (key == ORG_KDE_KWIN_KEYSTATE_KEY_CAPSLOCK)
            static_cast<Session*>(data)->capsLocked = state == ORG_KDE_KWIN_KEYSTATE_STATE_LOCKED;
    }};

void Session::start(wl_display* d) {
    display = d;
    wl_registry* registry = wl_display_get_registry(d);
    wl_registry_add_listener(registry, &kRegistryListener, this);
    // The globals are filled in by the listener during this call; before it returns all of them
    // are null.
    thread.roundtrip();
    wl_registry_destroy(registry);
    // On another compositor nothing more is set up, and ~Session() destroys whatever was bound so
    // far.
    if (!kde) return;
    // Has to come before the first key or click, as KWin takes fake input only from a client that
    // has introduced itself.
    if (fakeInput != nullptr)
        org_kde_kwin_fake_input_authenticate(fakeInput, "Orvoca", "voice control");
    if (seat != nullptr) {
        // Each map that arrives goes straight to the typist, which is what lets canType() become
        // true.
        keymap = std::make_unique<SeatKeymap>(
            seat, [this](KeymapIndex k) { typist.setKeymap(std::move(k)); });
        if (dataControl != nullptr)
            clipboard = std::make_unique<DataControlClipboard>(thread, dataControl, seat);
    }
    if (windowManagement != nullptr) windows = std::make_unique<PlasmaWindows>(windowManagement);
    if (keystate != nullptr) {
        // The listener is in place before the states are asked for, so the first answer is not
        // lost.
        org_kde_kwin_keystate_add_listener(keystate, &kKeystateListener, this);
        org_kde_kwin_keystate_fetchStates(keystate);
    }
    // The seat tells its keyboard, the keyboard its map; the window list comes before each
    // window's own first state.
    thread.roundtrip();
    // An answer can lead to a new request, as when a window's id makes added() ask for the window,
    // and that request is answered one round trip later.
    thread.roundtrip();
    thread.roundtrip();
}

// Passes the work on the Session to the connection's thread. The lambdas fill locals of the
// calling method by reference, so run() has to finish the work before it returns.
class KwinBackend final : public Backend {
public:
    ~KwinBackend() override {
        // ~Session() sends requests and makes a round trip, so it has to run on the connection's
        // thread, while that still exists.
        if (thread_) thread_->run([this](wl_display*) { session_.reset(); });
    }

    std::string_view name() const override { return "kwin"; }

    // Connects once, on the first question: KWin is the compositor that offers its own globals.
    bool available() override {
        // A failed first attempt is final too: later calls answer from session_ without connecting
        // again.
        if (tried_) return session_ != nullptr;
        tried_ = true;
        const char* display = std::getenv("WAYLAND_DISPLAY");
        if (display == nullptr || *display == '\0') return false;
        thread_ = std::make_unique<WaylandEventThread>();
        if (!thread_->connected()) return false;
        thread_->run([this](wl_display* d) {
            auto s = std::make_unique<Session>(*thread_);
            s->start(d);
            // If this is not KWin, s is destroyed here, still on the connection's thread.
            if (s->kde) session_ = std::move(s);
        });
        return session_ != nullptr;
    }

    Capabilities capabilities() override {
        Capabilities c;
        // If there is no session the work is skipped and the default Capabilities are returned.
        onSession([&](Session& s) {
            c.keys = s.canType();
            c.pointer = s.fakeInput != nullptr;
            // Setting Caps Lock takes both a key to tap and a state to compare with.
            c.capsLock = c.keys && s.keystate != nullptr;
            c.windows = s.windows != nullptr;
        });
        return c;
    }

    void sendKeys(const std::vector<KeyAction>& actions) override {
        onSession([&](Session& s) {
            if (!s.canType()) return sayOnce(kNoFakeInput);
            s.type(actions);
        });
    }

    Point pointerPosition() override {
        if (!available()) return {};
        // Asked on the caller's thread and not inside onSession(), because the answer can take a
        // second or more and would keep the connection's thread from its events and its release
        // timer.
        const auto pointer = kwinPointerPosition();
        if (!pointer) {
            sayOnce("KWin's scripting does not answer; the pointer's position reads as 0, 0");
            return {};
        }
        Point origin;
        onSession([&](Session& s) {
            if (const PlasmaWindow* active = s.activeWindow()) origin = {active->x, active->y};
        });
        // Counts from the active window, as click() does, so a position read here can be clicked
        // again. Pointer at 310, 220 and window at 300, 200 give 10, 20.
        return {pointer->first - origin.x, pointer->second - origin.y};
    }

    void click(Point position, MouseButton button) override {
        onSession([&](Session& s) {
            // A click needs no keyboard map, so the fake input alone is checked here and not
            // canType().
            if (s.fakeInput == nullptr) return sayOnce(kNoFakeInput);
            s.click(position, button);
        });
    }

    void setCapsLock(bool on) override {
        onSession([&](Session& s) {
            if (!s.canType()) return sayOnce(kNoFakeInput);
            if (s.keystate == nullptr)
                return sayOnce("KWin does not tell the Caps Lock state; it is left alone");
            // The key only toggles, so the state has to be current: a tap on a stale value would
            // switch the lock the wrong way.
            s.thread.roundtrip();
            if (s.capsLocked != on && s.typist.tapKeysym(XKB_KEY_Caps_Lock, 0))
                s.thread.roundtrip();
        });
    }

    void blockInput(bool) override {
        sayOnce("KWin lets no program block the user's keyboard and mouse; input stays allowed");
    }

    void minimizeAll() override {
        onSession([&](Session& s) {
            if (!s.windows) return sayOnce(kNoWindows);
            s.thread.roundtrip();
            // No round trip inside the loop: dispatching events could add or remove windows while
            // the list is being walked.
            for (const auto& w : s.windows->windows())
                if (w->ready && (w->state & kMinimizable) != 0 && (w->state & kSkipTaskbar) == 0)
                    PlasmaWindows::setState(*w, kMinimized, kMinimized);
            s.thread.roundtrip();
        });
    }

    void maximize(std::string_view title) override {
        // Maximising brings a minimised window back, to the front.
        onWindow(title, [](const PlasmaWindow& w) {
            // The mask names the bits to change and the last argument their new values: maximized
            // and active are set, while minimized is in the mask only and so is cleared.
            PlasmaWindows::setState(w, kMaximized | kMinimized | kActive, kMaximized | kActive);
        });
    }
    void minimize(std::string_view title) override {
        onWindow(title,
                 [](const PlasmaWindow& w) { PlasmaWindows::setState(w, kMinimized, kMinimized); });
    }
    void close(std::string_view title) override {
        onWindow(title, [](const PlasmaWindow& w) { PlasmaWindows::close(w); });
    }
    void hide(std::string_view) override {
        sayOnce("KWin cannot hide a Wayland window; hiding and showing windows do nothing");
    }
    void show(std::string_view) override {
        sayOnce("KWin cannot hide a Wayland window; hiding and showing windows do nothing");
    }

    std::string activeTitle() override {
        std::string title;
        onSession([&](Session& s) {
            // The title is copied while still on the connection's thread, where no event can free
            // the window meanwhile.
            if (const PlasmaWindow* w = s.activeWindow()) title = w->title;
        });
        return title;
    }
    // The app id, which a Wayland window has where an X11 one has its class.
    std::string activeClass() override {
        std::string appId;
        onSession([&](Session& s) {
            if (const PlasmaWindow* w = s.activeWindow()) appId = w->appId;
        });
        return appId;
    }

private:
    template <typename Work>
    void onSession(Work work) {
        // Without a session the work is silently skipped, and the caller's result keeps its
        // initial value.
        if (!available()) return;
        thread_->run([&](wl_display*) { work(*session_); });
    }

    template <typename Action>
    void onWindow(std::string_view title, Action action) {
        onSession([&](Session& s) {
            // The action has to use the window at once; the round trip after it may remove the
            // window from the list.
            if (const PlasmaWindow* w = s.window(title)) action(*w);
            s.thread.roundtrip();
        });
    }

    bool tried_ = false;
    std::unique_ptr<WaylandEventThread> thread_;
    std::unique_ptr<Session> session_;  // used on the thread only; set once KWin was found
};

}  // namespace

// Nothing is connected yet; that happens when available() is first called, directly or through
// another method.
std::unique_ptr<Backend> makeKwinBackend() {
    return std::make_unique<KwinBackend>();
}

}  // namespace orvoca::automation
