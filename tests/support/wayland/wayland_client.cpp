// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/support/wayland/wayland_client.h"

#include <sstream>
#include <stdexcept>

namespace orvoca::test {
namespace {

// The client writes text as hexadecimal bytes, so that a line holds any of it.
std::string fromHex(const std::string& hex) {
    std::string text;
    // Two digits make one byte: "c3a9" gives C3 and A9. The bound i + 1 leaves out an odd last
    // digit.
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
        text += static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16));
    return text;
}

}  // namespace

WaylandClient::WaylandClient(const std::string& title, const std::string& appId)
    : process_({ORVOCA_WAYLAND_TEST_CLIENT, title, appId}) {
    // shown_ turns true when handle() meets the "ready" line, so a constructed client already has
    // a window to act on.
    if (!waitFor([this] { return shown_; }))
        throw std::runtime_error("the Wayland test client did not show its window");
}

void WaylandClient::copy(const std::string& text) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string line = "copy ";
    for (unsigned char c : text) {
        // High half first, the order fromHex() and the client expect: byte 0xC3 becomes "c3".
        line += kDigits[c >> 4];
        line += kDigits[c & 15];
    }
    if (!process_.writeLine(line))
        throw std::runtime_error("the Wayland test client takes no commands");
}

void WaylandClient::read(int timeoutMs) {
    process_.readLines(timeoutMs, [this](const std::string& line) { handle(line); });
}

bool WaylandClient::waitFor(const std::function<bool()>& condition,
                            std::chrono::milliseconds limit) {
    const auto end = std::chrono::steady_clock::now() + limit;
    // Takes in output that is already waiting, so the first check does not judge old state.
    read(0);
    while (!condition()) {
        // The clock is looked at only after the condition has failed, so a line that arrives in
        // the last read still counts.
        if (std::chrono::steady_clock::now() > end) return false;
        read(10);
    }
    return true;
}

void WaylandClient::clear() {
    // Drains what has arrived, so that it is dropped here and not counted for the next step. Only
    // the logs and the counter are reset: active_, state_, the frame sizes and clipboard_ describe
    // the present and stay.
    read(0);
    text_.clear();
    keyEvents_.clear();
    clicks_.clear();
    closeRequests_ = 0;
}

// The first word picks the field to update; a line of an unknown kind is ignored.
void WaylandClient::handle(const std::string& line) {
    std::istringstream in(line);
    std::string kind;
    in >> kind;
    if (kind == "ready") {
        shown_ = true;
    } else if (kind == "active") {
        int on = 0;
        in >> on;
        active_ = on != 0;
    } else if (kind == "press" || kind == "release") {
        keyEvents_.push_back(line);
    } else if (kind == "text") {
        std::string hex;
        in >> hex;
        // Typed text adds up over key presses, while the clipboard below is replaced whole.
        text_ += fromHex(hex);
    } else if (kind == "button") {
        WaylandClick click;
        in >> click.button >> click.x >> click.y >> click.modifiers;
        clicks_.push_back(click);
    } else if (kind == "state") {
        in >> state_;
    } else if (kind == "close-request") {
        ++closeRequests_;
    } else if (kind == "frame") {
        in >> frameLeft_ >> frameTop_;
    } else if (kind == "clipboard") {
        std::string hex;
        in >> hex;
        // An emptied clipboard comes without digits; hex then stays empty and so does clipboard_.
        clipboard_ = fromHex(hex);
    }
}

}  // namespace orvoca::test
