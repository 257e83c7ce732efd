// SPDX-License-Identifier: GPL-3.0-or-later
#include "automation/wayland/wlroots/wlroots_backend.h"

#include <mutex>
#include <optional>

#include "automation/wayland/common/say_once.h"
#include "automation/wayland/common/wayland_connection.h"
#include "automation/wayland/common/wayland_event_thread.h"
#include "automation/wayland/wlroots/sway_ipc.h"
#include "automation/wayland/wlroots/toplevels.h"
#include "automation/wayland/wlroots/virtual_keyboard.h"
#include "automation/wayland/wlroots/virtual_pointer.h"
#include "virtual-keyboard-unstable-v1-client-protocol.h"
#include "wlr-foreign-toplevel-management-unstable-v1-client-protocol.h"
#include "wlr-virtual-pointer-unstable-v1-client-protocol.h"

namespace orvoca::automation {
namespace {

constexpr const char* kRoute = "wlroots";

// What was made on the connection; dropped as a whole when the compositor goes. Used on the
// connection's thread.
struct Session {
    std::unique_ptr<WaylandConnection> connection;
    zwp_virtual_keyboard_manager_v1* keyboards = nullptr;
    zwlr_virtual_pointer_manager_v1* pointers = nullptr;
    std::unique_ptr<VirtualKeyboard> keyboard;
    std::unique_ptr<VirtualPointer> pointer;
    std::unique_ptr<Toplevels> toplevels;
    bool offersToplevels = false;

    static std::unique_ptr<Session> open(WaylandEventThread& thread, wl_display* display) {
        auto connection = WaylandConnection::open(thread, display);
        if (!connection) return nullptr;
        auto s = std::make_unique<Session>();
        s->connection = std::move(connection);
        if (s->connection->seat() != nullptr) {
            s->keyboards = static_cast<zwp_virtual_keyboard_manager_v1*>(
                s->connection->bind(zwp_virtual_keyboard_manager_v1_interface, 1));
            s->pointers = static_cast<zwlr_virtual_pointer_manager_v1*>(
                s->connection->bind(zwlr_virtual_pointer_manager_v1_interface, 1));
        }
        s->offersToplevels = s->connection->offers(zwlr_foreign_toplevel_manager_v1_interface);
        return s;
    }

    ~Session() {
        keyboard.reset();
        pointer.reset();
        toplevels.reset();
        if (pointers != nullptr) zwlr_virtual_pointer_manager_v1_destroy(pointers);
        if (keyboards != nullptr) zwp_virtual_keyboard_manager_v1_destroy(keyboards);
    }

    VirtualKeyboard* typist() {
        if (!keyboard && keyboards != nullptr)
            keyboard = std::make_unique<VirtualKeyboard>(*connection, keyboards);
        return keyboard.get();
    }
    VirtualPointer* mouse() {
        if (!pointer && pointers != nullptr)
            pointer = std::make_unique<VirtualPointer>(*connection, pointers);
        return pointer.get();
    }
    Toplevels* windows() {
        if (!toplevels && offersToplevels) {
            auto* manager = static_cast<zwlr_foreign_toplevel_manager_v1*>(
                connection->bind(zwlr_foreign_toplevel_manager_v1_interface, 3));
            toplevels = std::make_unique<Toplevels>(*connection, manager);
        }
        return toplevels.get();
    }
};

// sway's container of a listed window: same title and app_id, the focused one first.
std::optional<SwayWindow> swayWindowOf(const SwayIpc& sway, const Toplevel& window) {
    const auto tree = sway.tree();
    if (!tree) return std::nullopt;
    std::optional<SwayWindow> found;
    for (const SwayWindow& w : tree->windows) {
        if (w.title != window.title || w.appId != window.appId) continue;
        if (!found || (w.focused && window.active)) found = w;
    }
    return found;
}

class WlrootsBackend final : public Backend {
public:
    ~WlrootsBackend() override {
        std::lock_guard lock(mutex_);
        drop();
    }

    std::string_view name() const override { return kRoute; }

    bool available() override {
        bool keys = false;
        onConnection([&](Session& s) { keys = s.keyboards != nullptr; });
        return keys;
    }

    Capabilities capabilities() override {
        Capabilities c;
        onConnection([&](Session& s) {
            c.keys = s.keyboards != nullptr;
            c.pointer = s.pointers != nullptr && SwayIpc::fromEnvironment().has_value();
            c.windows = s.offersToplevels;
        });
        return c;
    }

    void sendKeys(const std::vector<KeyAction>& actions) override {
        onConnection([&](Session& s) {
            if (VirtualKeyboard* k = s.typist()) {
                k->type(actions);
                // Keys held too long are let go by the connection's thread, also when no call
                // comes.
                thread_->setTimer(k->heldUntil(), [k] { k->releaseHeld(); });
            }
        });
    }

    Point pointerPosition() override {
        sayOnce("wlroots: a Wayland client cannot read the pointer position; it is given as 0, 0");
        return {};
    }

    void click(Point position, MouseButton button) override {
        const auto sway = SwayIpc::fromEnvironment();
        if (!sway) {
            sayOnce(
                "wlroots: clicks need sway's IPC (SWAYSOCK) for the window frames; they do "
                "nothing");
            return;
        }
        const auto tree = sway->tree();
        if (!tree) return;
        Point origin{tree->layout.x, tree->layout.y};
        for (const SwayWindow& w : tree->windows) {
            if (w.focused) origin = {w.rect.x, w.rect.y};
        }
        onConnection([&](Session& s) {
            if (VirtualPointer* p = s.mouse()) {
                p->clickAt({origin.x + position.x - tree->layout.x,
                            origin.y + position.y - tree->layout.y},
                           {tree->layout.width, tree->layout.height}, button);
            }
        });
    }

    void setCapsLock(bool) override {
        sayOnce("wlroots: Caps Lock cannot be set from a Wayland client; it does nothing");
    }
    void blockInput(bool) override {
        sayOnce(
            "wlroots: the user's input cannot be blocked from a Wayland client; it does nothing");
    }

    void minimizeAll() override {
        onConnection([&](Session& s) {
            if (Toplevels* list = s.windows()) {
                for (const Toplevel* t : list->current()) minimizeWindow(*t);
            }
        });
    }
    void maximize(std::string_view title) override {
        onWindow(title, [this](Session&, const Toplevel& t) { maximizeWindow(t); });
    }
    void minimize(std::string_view title) override {
        onWindow(title, [this](Session&, const Toplevel& t) { minimizeWindow(t); });
    }
    void hide(std::string_view title) override {
        // Wayland has no unmapped windows of other clients: hidden is minimised.
        minimize(title);
    }
    void close(std::string_view title) override {
        onWindow(title, [](Session&, const Toplevel& t) {
            zwlr_foreign_toplevel_handle_v1_close(t.handle);
        });
    }
    // Activating a window also brings it back from being minimised (sway's scratchpad).
    void show(std::string_view title) override {
        onWindow(title, [](Session& s, const Toplevel& t) {
            if (t.minimized) zwlr_foreign_toplevel_handle_v1_unset_minimized(t.handle);
            zwlr_foreign_toplevel_handle_v1_activate(t.handle, s.connection->seat());
        });
    }

    std::string activeTitle() override {
        std::string title;
        onConnection([&](Session& s) {
            Toplevels* list = s.windows();
            const Toplevel* active = list != nullptr ? list->active() : nullptr;
            if (active != nullptr) title = active->title;
        });
        return title;
    }
    std::string activeClass() override {
        std::string appId;
        onConnection([&](Session& s) {
            Toplevels* list = s.windows();
            const Toplevel* active = list != nullptr ? list->active() : nullptr;
            if (active != nullptr) appId = active->appId;
        });
        return appId;
    }

private:
    // Runs work with the session on the connection's thread, connecting first (again, once the
    // compositor went away); does nothing without a compositor.
    template <typename Work>
    void onConnection(Work work) {
        std::lock_guard lock(mutex_);
        if (thread_ && thread_->broken()) drop();
        if (!thread_) {
            thread_ = std::make_unique<WaylandEventThread>();
            if (!thread_->connected()) {
                thread_.reset();
                return;
            }
        }
        thread_->run([&](wl_display* display) {
            if (!session_) session_ = Session::open(*thread_, display);
            if (session_) work(*session_);
        });
    }

    // The session's objects go before their connection: on its thread while it serves; once
    // broken it touches them no more, and they go here. Called with mutex_ held.
    void drop() {
        if (thread_ && !thread_->broken()) thread_->run([this](wl_display*) { session_.reset(); });
        session_.reset();
        thread_.reset();
    }

    template <typename Action>
    void onWindow(std::string_view title, Action action) {
        onConnection([&](Session& s) {
            Toplevels* list = s.windows();
            if (list == nullptr) return;
            if (const Toplevel* t = list->findByTitle(title)) {
                action(s, *t);
                s.connection->roundtrip();
            }
        });
    }

    // sway 1.7 takes no maximise or minimise request from the protocol: through its IPC,
    // maximised is fullscreen and minimised is the scratchpad.
    static void maximizeWindow(const Toplevel& t) {
        if (const auto sway = SwayIpc::fromEnvironment()) {
            if (const auto w = swayWindowOf(*sway, t)) sway->onWindow(w->id, "fullscreen enable");
            return;
        }
        zwlr_foreign_toplevel_handle_v1_set_maximized(t.handle);
    }
    static void minimizeWindow(const Toplevel& t) {
        if (const auto sway = SwayIpc::fromEnvironment()) {
            if (const auto w = swayWindowOf(*sway, t); w && !w->inScratchpad)
                sway->onWindow(w->id, "move scratchpad");
            return;
        }
        zwlr_foreign_toplevel_handle_v1_set_minimized(t.handle);
    }

    std::mutex mutex_;  // calls may come from several threads of the program
    std::unique_ptr<WaylandEventThread> thread_;
    std::unique_ptr<Session> session_;
};

}  // namespace

std::unique_ptr<Backend> makeWlrootsBackend() {
    return std::make_unique<WlrootsBackend>();
}

}  // namespace orvoca::automation
