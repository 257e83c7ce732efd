// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The test client window, a separate X client process started with a title; what it
// receives is read from its output.

#include <chrono>
#include <string>
#include <vector>

#include "tests/support/client_process.h"
#include "tests/support/x11/wait_until.h"

namespace orvoca::test {

struct Click {
    unsigned button = 0;
    int x = 0;  // window coordinates
    int y = 0;
    unsigned modifiers = 0;  // Shift 1, Lock 2, Control 4, ...
    bool operator==(const Click&) const = default;
};

class ClientWindow {
public:
    enum class Pings { Answered, NotTaken };
    // Starts the client and waits until its window is mapped. A client with a mapping delay
    // is busy for that long whenever the keyboard map changes, as a loaded desktop may be. It
    // answers the window manager's pings as toolkits do, or takes none, as xterm.
    explicit ClientWindow(const std::string& title,
                          std::chrono::milliseconds mappingDelay = std::chrono::milliseconds(0),
                          Pings pings = Pings::Answered);

    unsigned long window() const { return window_; }
    // Reads what has arrived so far, without waiting.
    void read();
    // Reads until condition holds (true) or limit has passed.
    bool waitFor(const std::function<bool()>& condition,
                 std::chrono::milliseconds limit = kWaitLimit);
    // Waits until the typed text is at least as long as expected, then gives it.
    std::string waitForText(const std::string& expected,
                            std::chrono::milliseconds limit = kWaitLimit);

    const std::string& text() const { return text_; }  // typed characters, UTF-8
    const std::vector<std::string>& keyEvents() const { return keyEvents_; }  // "press a", ...
    const std::vector<Click>& buttons() const { return buttons_; }
    int closeRequests() const { return closeRequests_; }
    void clear();

private:
    void handle(const std::string& line);

    ClientProcess process_;
    unsigned long window_ = 0;
    std::string text_;
    std::vector<std::string> keyEvents_;
    std::vector<Click> buttons_;
    int closeRequests_ = 0;
};

}  // namespace orvoca::test
