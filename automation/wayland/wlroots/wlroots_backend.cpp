// SPDX-License-Identifier: GPL-3.0-or-later
#include "automation/wayland/wlroots/wlroots_backend.h"

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>

#include "automation/wayland/common/say_once.h"
#include "automation/wayland/common/wayland_connection.h"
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

// The connection and what was made on it; dropped as a whole when the compositor goes.
struct Session {
    std::unique_ptr<WaylandConnection> connection;
    zwp_virtual_keyboard_manager_v1* keyboards = nullptr;
    zwlr_virtual_pointer_manager_v1* pointers = nullptr;
    std::unique_ptr<VirtualKeyboard> keyboard;
    std::unique_ptr<VirtualPointer> pointer;
    std::unique_ptr<Toplevels> toplevels;
    bool offersToplevels = false;

    static std::unique_ptr<Session> open() {
        auto connection = WaylandConnection::open();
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
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        wake_.notify_one();
        if (releaser_.joinable()) releaser_.join();
    }

    std::string_view name() const override { return kRoute; }

    bool available() override {
        std::lock_guard lock(mutex_);
        Session* s = session();
        return s != nullptr && s->keyboards != nullptr;
    }

    Capabilities capabilities() override {
        std::lock_guard lock(mutex_);
        Capabilities c;
        if (Session* s = session()) {
            c.keys = s->keyboards != nullptr;
            c.pointer = s->pointers != nullptr && SwayIpc::fromEnvironment().has_value();
            c.windows = s->offersToplevels;
        }
        return c;
    }

    void sendKeys(const std::vector<KeyAction>& actions) override {
        std::lock_guard lock(mutex_);
        if (Session* s = session()) {
            if (VirtualKeyboard* k = s->typist()) {
                k->type(actions);
                if (k->heldUntil()) scheduleRelease();
            }
        }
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
        std::lock_guard lock(mutex_);
        if (Session* s = session()) {
            if (VirtualPointer* p = s->mouse()) {
                p->clickAt({origin.x + position.x - tree->layout.x,
                            origin.y + position.y - tree->layout.y},
                           {tree->layout.width, tree->layout.height}, button);
            }
        }
    }

    void setCapsLock(bool) override {
        sayOnce("wlroots: Caps Lock cannot be set from a Wayland client; it does nothing");
    }
    void blockInput(bool) override {
        sayOnce(
            "wlroots: the user's input cannot be blocked from a Wayland client; it does nothing");
    }

    void minimizeAll() override {
        std::lock_guard lock(mutex_);
        if (Toplevels* list = windows()) {
            for (const Toplevel* t : list->current()) minimizeWindow(*t);
        }
    }
    void maximize(std::string_view title) override {
        onWindow(title, [this](const Toplevel& t) { maximizeWindow(t); });
    }
    void minimize(std::string_view title) override {
        onWindow(title, [this](const Toplevel& t) { minimizeWindow(t); });
    }
    void hide(std::string_view title) override {
        // Wayland has no unmapped windows of other clients: hidden is minimised.
        minimize(title);
    }
    void close(std::string_view title) override {
        onWindow(title, [](const Toplevel& t) { zwlr_foreign_toplevel_handle_v1_close(t.handle); });
    }
    // Activating a window also brings it back from being minimised (sway's scratchpad).
    void show(std::string_view title) override {
        onWindow(title, [this](const Toplevel& t) {
            if (t.minimized) zwlr_foreign_toplevel_handle_v1_unset_minimized(t.handle);
            zwlr_foreign_toplevel_handle_v1_activate(t.handle, session_->connection->seat());
        });
    }

    std::string activeTitle() override {
        std::lock_guard lock(mutex_);
        Toplevels* list = windows();
        const Toplevel* active = list != nullptr ? list->active() : nullptr;
        return active != nullptr ? active->title : "";
    }
    std::string activeClass() override {
        std::lock_guard lock(mutex_);
        Toplevels* list = windows();
        const Toplevel* active = list != nullptr ? list->active() : nullptr;
        return active != nullptr ? active->appId : "";
    }

private:
    // Keys held too long are let go by a thread of their own that sleeps until then, also when
    // no call comes. Called with mutex_ held.
    void scheduleRelease() {
        if (!releaser_.joinable()) releaser_ = std::thread([this] { releaseWhenDue(); });
        wake_.notify_one();
    }
    void releaseWhenDue() {
        std::unique_lock lock(mutex_);
        while (!stopping_) {
            VirtualKeyboard* k = session_ ? session_->keyboard.get() : nullptr;
            const auto due = k != nullptr ? k->heldUntil() : std::nullopt;
            if (!due) {
                wake_.wait(lock);
            } else if (std::chrono::steady_clock::now() < *due) {
                wake_.wait_until(lock, *due);
            } else {
                k->releaseHeld();
            }
        }
    }

    // Called with mutex_ held.
    Session* session() {
        if (session_ && session_->connection->broken()) session_.reset();
        if (!session_) session_ = Session::open();
        return session_.get();
    }
    Toplevels* windows() {
        Session* s = session();
        return s != nullptr ? s->windows() : nullptr;
    }

    template <typename Action>
    void onWindow(std::string_view title, Action action) {
        std::lock_guard lock(mutex_);
        Toplevels* list = windows();
        if (list == nullptr) return;
        if (const Toplevel* t = list->findByTitle(title)) {
            action(*t);
            session_->connection->roundtrip();
        }
    }

    // sway 1.7 takes no maximise or minimise request from the protocol: through its IPC,
    // maximised is fullscreen and minimised is the scratchpad.
    void maximizeWindow(const Toplevel& t) {
        if (const auto sway = SwayIpc::fromEnvironment()) {
            if (const auto w = swayWindowOf(*sway, t)) sway->onWindow(w->id, "fullscreen enable");
            return;
        }
        zwlr_foreign_toplevel_handle_v1_set_maximized(t.handle);
    }
    void minimizeWindow(const Toplevel& t) {
        if (const auto sway = SwayIpc::fromEnvironment()) {
            if (const auto w = swayWindowOf(*sway, t); w && !w->inScratchpad)
                sway->onWindow(w->id, "move scratchpad");
            return;
        }
        zwlr_foreign_toplevel_handle_v1_set_minimized(t.handle);
    }

    std::mutex mutex_;
    std::unique_ptr<Session> session_;
    std::condition_variable wake_;
    bool stopping_ = false;
    std::thread releaser_;
};

}  // namespace

std::unique_ptr<Backend> makeWlrootsBackend() {
    return std::make_unique<WlrootsBackend>();
}

}  // namespace orvoca::automation
