// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/support/x11/client_window.h"

#include <sstream>
#include <stdexcept>
#include <thread>

namespace orvoca::test {
namespace {

// Runs the X test client as a child process and turns its output lines into state that a test can
// query. The constructor starts it and polls until the "ready" line has given a window id. Output
// is taken in only when read() runs, directly or through waitFor() and clear(), and handle() sorts
// each line into the text, key events, clicks or close requests. The accessors therefore show the
// state as of the last read.
void appendUtf8(std::string& text, unsigned long c) {
    if (c < 0x80) {
        text += static_cast<char>(c);
    } else if (c < 0x800) {
        text += static_cast<char>(0xC0 | (c >> 6));
        text += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        // U+4E2D, for example, becomes E4 B8 AD: the top 4 bits, then 6, then 6.
        text += static_cast<char>(0xE0 | (c >> 12));
        text += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        text += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        text += static_cast<char>(0xF0 | (c >> 18));
        text += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        text += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        text += static_cast<char>(0x80 | (c & 0x3F));
    }
}

}  // namespace

bool waitUntil(const std::function<bool()>& condition, std::chrono::milliseconds limit) {
    const auto end = std::chrono::steady_clock::now() + limit;
    // The condition comes before the clock, so even a zero limit checks it once.
    while (!condition()) {
        if (std::chrono::steady_clock::now() > end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

ClientWindow::ClientWindow(const std::string& title, std::chrono::milliseconds mappingDelay,
                           Pings pings)
    : process_({ORVOCA_X11_TEST_CLIENT, title, std::to_string(mappingDelay.count()),
                pings == Pings::Answered ? "ping" : "noping"}) {
    // 0 is never a real X window id, so it can stand for "not ready yet".
    if (!waitFor([&] { return window_ != 0; }))
        throw std::runtime_error("the test client did not map");
}

void ClientWindow::read() {
    process_.readLines(0, [this](const std::string& line) { handle(line); });
}

bool ClientWindow::waitFor(const std::function<bool()>& condition,
                           std::chrono::milliseconds limit) {
    return waitUntil(
        [&] {
            // Without a read before each check, the condition would look at the same state until
            // the limit.
            read();
            return condition();
        },
        limit);
}

std::string ClientWindow::waitForText(const std::string& expected,
                                      std::chrono::milliseconds limit) {
    // Sizes are in bytes, so a Chinese character counts as three. A timeout is not reported: the
    // caller gets the shorter text and sees the difference when comparing.
    waitFor([&] { return text_.size() >= expected.size(); }, limit);
    return text_;
}

void ClientWindow::clear() {
    // Pulls in lines that have already arrived, so that they go with the old logs. window_ stays,
    // as "ready" comes only once.
    read();
    text_.clear();
    keyEvents_.clear();
    buttons_.clear();
    closeRequests_ = 0;
}

void ClientWindow::handle(const std::string& line) {
    std::istringstream in(line);
    std::string kind;
    in >> kind;
    if (kind == "ready") {
        in >> window_;
    } else if (kind == "press" || kind == "release") {
        keyEvents_.push_back(line);
    } else if (kind == "char") {
        // The client prints the code point in hexadecimal: "char 4e2d" is U+4E2D.
        unsigned long c = 0;
        in >> std::hex >> c;
        appendUtf8(text_, c);
    } else if (kind == "button") {
        Click press;
        in >> press.button >> press.x >> press.y >> press.modifiers;
        buttons_.push_back(press);
    } else if (kind == "close-request") {
        ++closeRequests_;
    }
}

}  // namespace orvoca::test
