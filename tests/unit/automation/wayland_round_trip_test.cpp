// SPDX-License-Identifier: GPL-3.0-or-later
// The Wayland routes' connection thread against a compositor that answers late or never: a round
// trip it gave up on leaves nothing behind that a late answer could reach. The "compositor" is a
// socket that speaks the two messages of the wire protocol this needs.

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <QTemporaryDir>
#include <cstdint>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "automation/wayland/common/wayland_event_thread.h"

// A late answer written into a call that has returned shows as an error, not as quiet damage.
extern "C" const char* __asan_default_options() {
    return "detect_stack_use_after_return=1";
}

namespace orvoca::automation {
namespace {

using namespace std::chrono_literals;

// A listening socket for WAYLAND_DISPLAY. Answers the first two wl_display.sync requests only once
// both have come (the first one late), and none after them.
class LateCompositor {
public:
    LateCompositor() {
        path_ = dir_.filePath(QStringLiteral("wayland-late")).toStdString();
        listener_ = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        path_.copy(address.sun_path, sizeof address.sun_path - 1);
        if (bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
            listen(listener_, 1) != 0)
            throw std::runtime_error("cannot listen on " + path_);
        setenv("WAYLAND_DISPLAY", path_.c_str(), 1);
        server_ = std::thread([this] { serve(); });
    }
    ~LateCompositor() {
        server_.join();
        close(listener_);
    }

private:
    void serve() {
        const int client = accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
        std::vector<std::uint32_t> syncs;
        std::uint32_t request[3];
        // wl_display.sync: object 1, opcode 0, 12 bytes, the new callback's id.
        while (read(client, request, sizeof request) == sizeof request) {
            if (request[0] != 1 || request[1] != (12u << 16 | 0u)) break;
            syncs.push_back(request[2]);
            if (syncs.size() != 2) continue;
            for (const std::uint32_t id : syncs) {
                const std::uint32_t done[3] = {id, 12u << 16 | 0u, 1};     // wl_callback.done
                const std::uint32_t deleted[3] = {1, 12u << 16 | 1u, id};  // wl_display.delete_id
                if (write(client, done, sizeof done) != sizeof done ||
                    write(client, deleted, sizeof deleted) != sizeof deleted)
                    break;
            }
        }
        close(client);  // when the connection ends
    }

    QTemporaryDir dir_;
    std::string path_;
    int listener_ = -1;
    std::thread server_;
};

TEST(WaylandRoundTrip, OneGivenUpOnIsAnsweredIntoNothingAndLeavesNothingBehind) {
    LateCompositor compositor;
    WaylandEventThread thread;
    ASSERT_TRUE(thread.connected());
    bool first = true;
    bool second = false;
    bool third = true;
    thread.run([&](wl_display*) { first = thread.roundtrip(50ms); });
    // Its answer comes now, before the second one's.
    thread.run([&](wl_display*) { second = thread.roundtrip(10s); });
    thread.run([&](wl_display*) { third = thread.roundtrip(50ms); });  // never answered
    EXPECT_FALSE(first);
    EXPECT_TRUE(second);
    EXPECT_FALSE(third);
    EXPECT_FALSE(thread.broken());
}

}  // namespace
}  // namespace orvoca::automation
