// SPDX-License-Identifier: GPL-3.0-or-later
#include "automation/wayland/mutter/remote_desktop_session.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "automation/wayland/keycodes/clipboard_pipe.h"
#include "automation/wayland/mutter/dbus_call.h"

namespace orvoca::automation {
namespace {

// Drives one remote desktop session of mutter over D-Bus: keys, pointer and clipboard go out as
// blocking calls, while signals come back on a thread of the session's own. open creates the
// session, ties a screen cast to it, subscribes, runs the thread and only then starts the session.
// The clipboard contents, the fetch count and the stream flag are shared between callers and
// signal handlers under mutex_, and changed_ wakes whoever waits for them. No D-Bus call is made
// with mutex_ held, since a handler may need it meanwhile. The timer takes no lock: it is handled
// on the loop's thread.
constexpr const char* kService = "org.gnome.Mutter.RemoteDesktop";
constexpr const char* kSessionInterface = "org.gnome.Mutter.RemoteDesktop.Session";
constexpr const char* kScreenCast = "org.gnome.Mutter.ScreenCast";
constexpr const char* kStreamInterface = "org.gnome.Mutter.ScreenCast.Stream";
// The stream announces itself once PipeWire carries it; without PipeWire it never does.
constexpr auto kStreamLimit = std::chrono::milliseconds(2000);

using Clock = RemoteDesktopSession::Clock;

// Takes over fd and closes it on every path, because the close is what tells the reader that the
// data has ended. A pipe may accept only part: if 4096 of 10000 bytes go, the next write starts at
// 4096 with 5904 left.
void writeAll(int fd, const std::string& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        done += static_cast<std::size_t>(n);
    }
    close(fd);
}

// Gives an empty string for a failed call or a reply of another type, which open takes as "not
// created". "&o" borrows the text from the reply, so the returned string copies it before the
// reply is freed.
std::string objectPath(const Variant& reply) {
    if (!reply || !g_variant_is_of_type(reply.get(), G_VARIANT_TYPE("(o)"))) return {};
    const gchar* path = nullptr;
    g_variant_get(reply.get(), "(&o)", &path);
    return path;
}

// Runs on the loop's thread, with data being the session that subscribed. The type is checked
// before unpacking because g_variant_get requires a format that matches the value; a signal of
// another shape is ignored.
void onSignal(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar* signal,
              GVariant* parameters, gpointer data) {
    auto& session = *static_cast<RemoteDesktopSession*>(data);
    const std::string_view name(signal);
    if (name == "PipeWireStreamAdded") {
        session.streamAdded();
    } else if (name == "SelectionTransfer" &&
               g_variant_is_of_type(parameters, G_VARIANT_TYPE("(su)"))) {
        const gchar* type = nullptr;
        guint32 serial = 0;
        g_variant_get(parameters, "(&su)", &type, &serial);
        session.transfer(type, serial);
    } else if (name == "SelectionOwnerChanged" &&
               g_variant_is_of_type(parameters, G_VARIANT_TYPE("(a{sv})"))) {
        GVariant* options = g_variant_get_child_value(parameters, 0);
        session.ownerChanged(options);
        g_variant_unref(options);
    }
}

}  // namespace

// A context of its own lets signals and the timer run without the program having a GLib main loop.
// The thread that serves it starts later, in open.
RemoteDesktopSession::RemoteDesktopSession(GDBusConnection* bus) : bus_(bus) {
    context_ = g_main_context_new();
    loop_ = g_main_loop_new(context_, FALSE);
}

// Also cleans up after an open that failed halfway, so the session and the thread are each checked
// first. The join must come before the timer and the context are released: the loop's thread uses
// both, and after the join nothing else touches them.
RemoteDesktopSession::~RemoteDesktopSession() {
    if (!session_.empty())
        dbusCall(bus_, kService, session_.c_str(), kSessionInterface, "Stop", nullptr);
    for (guint id : subscriptions_) g_dbus_connection_signal_unsubscribe(bus_, id);
    if (thread_.joinable()) {
        g_main_loop_quit(loop_);
        thread_.join();
    }
    if (timer_ != nullptr) {
        g_source_destroy(timer_);
        g_source_unref(timer_);
    }
    g_main_loop_unref(loop_);
    g_main_context_unref(context_);
}

void RemoteDesktopSession::subscribe(const char* interface, const char* signal,
                                     const std::string& path) {
    // Signals are delivered on the context that is the thread's default when subscribing.
    g_main_context_push_thread_default(context_);
    // The object path limits delivery to this session's or this stream's signals. The id is kept
    // so that the destructor can unsubscribe, as the handler holds a plain pointer to this.
    subscriptions_.push_back(
        g_dbus_connection_signal_subscribe(bus_, nullptr, interface, signal, path.c_str(), nullptr,
                                           G_DBUS_SIGNAL_FLAGS_NONE, onSignal, this, nullptr));
    g_main_context_pop_thread_default(context_);
}

std::unique_ptr<RemoteDesktopSession> RemoteDesktopSession::start(GDBusConnection* bus) {
    std::unique_ptr<RemoteDesktopSession> session(new RemoteDesktopSession(bus));
    // When open fails, leaving here destroys the object, and its destructor stops whatever had
    // been created.
    if (!session->open()) return nullptr;
    return session;
}

bool RemoteDesktopSession::open() {
    session_ = objectPath(dbusCall(bus_, kService, "/org/gnome/Mutter/RemoteDesktop", kService,
                                   "CreateSession", nullptr));
    if (session_.empty()) return false;
    // Subscribed before the thread runs and before Start, so that no early signal is missed: those
    // that arrive sooner wait in context_ until the loop runs.
    subscribe(kSessionInterface, "SelectionTransfer", session_);
    subscribe(kSessionInterface, "SelectionOwnerChanged", session_);

    // The screen cast belongs to the remote desktop session by its id.
    Variant id = dbusCall(bus_, kService, session_.c_str(), "org.freedesktop.DBus.Properties",
                          "Get", g_variant_new("(ss)", kSessionInterface, "SessionId"));
    if (id && g_variant_is_of_type(id.get(), G_VARIANT_TYPE("(v)"))) {
        GVariant* value = nullptr;
        g_variant_get(id.get(), "(v)", &value);
        GVariantBuilder options;
        g_variant_builder_init(&options, G_VARIANT_TYPE("a{sv}"));
        g_variant_builder_add(&options, "{sv}", "remote-desktop-session-id", value);
        screenCast_ =
            objectPath(dbusCall(bus_, kScreenCast, "/org/gnome/Mutter/ScreenCast", kScreenCast,
                                "CreateSession", g_variant_new("(a{sv})", &options)));
    }
    // From here on a missing screen cast or stream is no error: stream_ stays empty and the
    // session opens all the same, with keys and clipboard but no stream to place the pointer in.
    if (!screenCast_.empty()) {
        // An empty connector names the primary monitor.
        stream_ = objectPath(dbusCall(bus_, kScreenCast, screenCast_.c_str(),
                                      "org.gnome.Mutter.ScreenCast.Session", "RecordMonitor",
                                      g_variant_new_parsed("('', @a{sv} {})")));
        if (!stream_.empty()) subscribe(kStreamInterface, "PipeWireStreamAdded", stream_);
    }
    // The loop must be running before the wait for the stream below, since streamAdded is called
    // from it.
    thread_ = std::thread([this] {
        g_main_context_push_thread_default(context_);
        g_main_loop_run(loop_);
        g_main_context_pop_thread_default(context_);
    });
    if (!dbusCall(bus_, kService, session_.c_str(), kSessionInterface, "Start", nullptr))
        return false;
    dbusCall(bus_, kService, session_.c_str(), kSessionInterface, "EnableClipboard",
             g_variant_new_parsed("(@a{sv} {},)"));
    if (!stream_.empty()) {
        std::unique_lock lock(mutex_);
        // The predicate covers a signal that came before the wait began: streamReady_ is then
        // already true and the wait returns at once. After the limit stream_ is emptied, as if no
        // monitor had been recorded.
        if (!changed_.wait_for(lock, kStreamLimit, [&] { return streamReady_; })) stream_.clear();
    }
    return true;
}

void RemoteDesktopSession::key(std::uint32_t evdevCode, bool down) {
    dbusCall(bus_, kService, session_.c_str(), kSessionInterface, "NotifyKeyboardKeycode",
             g_variant_new("(ub)", evdevCode, down));
}

void RemoteDesktopSession::keysym(std::uint32_t keysym, bool down) {
    dbusCall(bus_, kService, session_.c_str(), kSessionInterface, "NotifyKeyboardKeysym",
             g_variant_new("(ub)", keysym, down));
}

void RemoteDesktopSession::pointerTo(int x, int y) {
    // A single monitor's stream starts at the screen's corner; the others are not reached.
    dbusCall(bus_, kService, session_.c_str(), kSessionInterface, "NotifyPointerMotionAbsolute",
             g_variant_new("(sdd)", stream_.c_str(), double(x), double(y)));
}

// This method takes the button as a signed integer ("i"), unlike the key methods with their "u",
// hence the cast.
void RemoteDesktopSession::button(std::uint32_t evdevCode, bool down) {
    dbusCall(bus_, kService, session_.c_str(), kSessionInterface, "NotifyPointerButton",
             g_variant_new("(ib)", static_cast<gint32>(evdevCode), down));
}

// Asks mutter each time instead of keeping a copy. An empty result means the state is unknown,
// because the property could not be read or is no boolean, and must not be taken for "off".
std::optional<bool> RemoteDesktopSession::capsLocked() {
    Variant reply = dbusCall(bus_, kService, session_.c_str(), "org.freedesktop.DBus.Properties",
                             "Get", g_variant_new("(ss)", kSessionInterface, "CapsLockState"));
    if (!reply || !g_variant_is_of_type(reply.get(), G_VARIANT_TYPE("(v)"))) return std::nullopt;
    GVariant* value = nullptr;
    g_variant_get(reply.get(), "(v)", &value);
    std::optional<bool> locked;
    if (g_variant_is_of_type(value, G_VARIANT_TYPE_BOOLEAN))
        locked = g_variant_get_boolean(value) != FALSE;
    g_variant_unref(value);
    return locked;
}

// Returns the selection in every type that can be read, in the order offered. A type that fails or
// exceeds kMaxClipboardTypeBytes is left out, so the result may be partial or empty.
ClipboardContents RemoteDesktopSession::readSelection() {
    std::vector<std::string> types;
    {
        std::lock_guard lock(mutex_);
        // What the session itself offers is already in owned_, so no transfer is needed.
        if (sessionOwnsSelection_) return owned_;
        types = selectionTypes_;
    }
    ClipboardContents contents;
    for (const std::string& type : types) {
        const int fd = dbusCallForFd(bus_, kService, session_.c_str(), kSessionInterface,
                                     "SelectionRead", g_variant_new("(s)", type.c_str()));
        if (fd < 0) continue;
        std::string bytes = readFromClipboardOwner(fd);
        if (bytes.size() <= kMaxClipboardTypeBytes) contents.emplace_back(type, std::move(bytes));
    }
    return contents;
}

// The type list is built before contents is moved away, and owned_ is filled before SetSelection,
// because a program may ask for the data as soon as mutter announces it and transfer must then
// find it.
void RemoteDesktopSession::putSelection(ClipboardContents contents) {
    GVariantBuilder types;
    g_variant_builder_init(&types, G_VARIANT_TYPE("as"));
    for (const auto& [type, bytes] : contents) g_variant_builder_add(&types, "s", type.c_str());
    {
        std::lock_guard lock(mutex_);
        owned_ = std::move(contents);
    }
    GVariantBuilder options;
    g_variant_builder_init(&options, G_VARIANT_TYPE("a{sv}"));
    g_variant_builder_add(&options, "{sv}", "mime-types", g_variant_builder_end(&types));
    dbusCall(bus_, kService, session_.c_str(), kSessionInterface, "SetSelection",
             g_variant_new("(a{sv})", &options));
}

unsigned RemoteDesktopSession::fetches() {
    std::lock_guard lock(mutex_);
    return fetches_;
}

// before is a count taken from fetches() ahead of the paste. With before at 3, a transfer that
// makes it 4 ends the wait, even if it finished before the wait began. Nothing tells a fetch from
// a timeout here; the caller compares fetches() again.
void RemoteDesktopSession::waitForFetch(unsigned before, Clock::time_point until) {
    std::unique_lock lock(mutex_);
    changed_.wait_until(lock, until, [&] { return fetches_ != before; });
}

void RemoteDesktopSession::streamAdded() {
    std::lock_guard lock(mutex_);
    streamReady_ = true;
    changed_.notify_all();
}

// Answers a program's request for the selection, on the loop's thread. The bytes are copied under
// the lock and written without it, so a slow reader does not hold up putSelection or fetches.
void RemoteDesktopSession::transfer(const char* type, std::uint32_t serial) {
    std::optional<std::string> bytes;
    {
        std::lock_guard lock(mutex_);
        for (const auto& [offered, b] : owned_)
            if (offered == type) bytes = b;
    }
    const int fd = bytes ? dbusCallForFd(bus_, kService, session_.c_str(), kSessionInterface,
                                         "SelectionWrite", g_variant_new("(u)", serial))
                         : -1;
    if (fd >= 0) writeAll(fd, *bytes);
    // Sent for refused requests too, with false when the type is not offered or no descriptor
    // came. fetches_ rises only after the data was handed over, so a waiter that sees the new
    // count may replace the selection.
    dbusCall(bus_, kService, session_.c_str(), kSessionInterface, "SelectionWriteDone",
             g_variant_new("(ub)", serial, fd >= 0));
    std::lock_guard lock(mutex_);
    if (fd >= 0) ++fetches_;
    changed_.notify_all();
}

// Records who owns the selection and which types it has. ours stays FALSE when the option is
// absent, so the owner then counts as another program.
void RemoteDesktopSession::ownerChanged(GVariant* options) {
    gboolean ours = FALSE;
    g_variant_lookup(options, "session-is-owner", "b", &ours);
    std::vector<std::string> types;
    // mutter 43 sends the list inside a tuple.
    if (GVariant* value = g_variant_lookup_value(options, "mime-types", G_VARIANT_TYPE("(as)"))) {
        GVariant* list = g_variant_get_child_value(value, 0);
        gsize count = 0;
        // Only the array is allocated here; the strings belong to list, so they are copied into
        // types before list is released.
        const gchar** names = g_variant_get_strv(list, &count);
        types.assign(names, names + count);
        g_free(names);
        g_variant_unref(list);
        g_variant_unref(value);
    }
    std::lock_guard lock(mutex_);
    sessionOwnsSelection_ = ours != FALSE;
    selectionTypes_ = std::move(types);
    // Once another program owns the selection, our old contents must no longer be served.
    if (!sessionOwnsSelection_) owned_.clear();
}

// Returns whether the timer should fire again. Work that reports false is kept for the next round;
// otherwise the reference is dropped and timer_ cleared, so that neither setTimer nor the
// destructor releases it twice.
bool RemoteDesktopSession::runTimer() {
    if (timerWork_ && !timerWork_()) return true;  // busy: again shortly
    timerWork_ = nullptr;
    g_source_unref(timer_);
    timer_ = nullptr;
    return false;
}

// Replaces the timer, or only cancels it when when is empty. The change is passed to the loop's
// thread, so it cannot overlap runTimer and needs no lock.
void RemoteDesktopSession::setTimer(std::optional<Clock::time_point> when,
                                    std::function<bool()> work) {
    struct Request {
        RemoteDesktopSession* session;
        std::optional<Clock::time_point> when;
        std::function<bool()> work;
    };
    g_main_context_invoke_full(
        context_, G_PRIORITY_DEFAULT,
        [](gpointer data) -> gboolean {
            auto& r = *static_cast<Request*>(data);
            auto& s = *r.session;
            if (s.timer_ != nullptr) {
                g_source_destroy(s.timer_);
                g_source_unref(s.timer_);
                s.timer_ = nullptr;
            }
            s.timerWork_ = std::move(r.work);
            if (!r.when) return G_SOURCE_REMOVE;
            const auto left =
                std::chrono::duration_cast<std::chrono::microseconds>(*r.when - Clock::now());
            // Fires at the deadline; when busy then, again every 20 ms.
            s.timer_ = g_timeout_source_new(20);
            // The deadline is carried over as time left, as the two clocks need not share a zero
            // point. One 300 ms ahead gives now + 300000 µs, and busy work is tried again about 20
            // ms later; a past deadline gives 0 and fires at once.
            g_source_set_ready_time(s.timer_,
                                    g_get_monotonic_time() + std::max<gint64>(0, left.count()));
            g_source_set_callback(
                s.timer_,
                [](gpointer session) -> gboolean {
                    return static_cast<RemoteDesktopSession*>(session)->runTimer()
                               ? G_SOURCE_CONTINUE
                               : G_SOURCE_REMOVE;
                },
                &s, nullptr);
            g_source_attach(s.timer_, s.context_);
            return G_SOURCE_REMOVE;
        },
        new Request{this, when, std::move(work)},
        [](gpointer data) { delete static_cast<Request*>(data); });
}

}  // namespace orvoca::automation
