// SPDX-License-Identifier: GPL-3.0-or-later
// Types a 1,000-character text of mixed ASCII and Chinese into the test client, once through
// libcontrol.so and once each through `xdotool type` (its default delay and no delay), on the
// same server in the same run, and prints characters per second and whether all arrived; then
// 1,000 different Chinese characters through libcontrol.so, into a client that answers the
// window manager's pings (as Qt and GTK programs do) and into one that takes none (as xterm),
// and through `xdotool type`.

#include <chrono>
#include <cstdio>
#include <string>

#include "automation/control.h"
#include "bench/support/typing_run.h"
#include "tests/support/x11/client_window.h"
#include "tests/support/x11/wait_until.h"
#include "tests/support/x11/x_observer.h"

namespace {

using namespace orvoca::bench;
using orvoca::test::ClientWindow;

void runXdotool(const std::string& text, const char* delay) {
    runToEnd({"xdotool", "type", "--delay", delay, "--", text.c_str()});
}

// Characters per second counts the characters that arrived over the time until the last did
// (or until the wait gave up).
void report(const char* name, const Typed& r, double baselineRate) {
    const double rate = r.rate();
    std::printf(
        "%-30s %8.1f chars/s  %6.2f s  arrived %4zu of %d, all correct: %-3s  libcontrol/this: "
        "%.1f\n",
        name, rate, r.seconds, r.arrived, kTypedCharacters, r.complete ? "yes" : "no",
        rate > 0 ? baselineRate / rate : 0.0);
}

}  // namespace

int main() {
    const std::string text = mixedText();
    const std::string distinct = distinctChinese();
    orvoca::test::XObserver observer;
    const auto map = observer.keyboardMapping();
    // First the client that takes no pings, on its own: the window manager handles each change
    // of the keyboard map that typing makes, and after xdotool's thousands of them it would be
    // slow to show a new window.
    Typed libraryNoPings;
    {
        ClientWindow noPings("打字基准 xterm", std::chrono::milliseconds(0),
                             ClientWindow::Pings::NotTaken);
        if (!observer.activate(noPings.window())) return 1;
        AUTOIT_Send("`");  // the client's first key
        noPings.waitFor([&] { return !noPings.text().empty(); });
        libraryNoPings = measureTyping(noPings, distinct, [&] { AUTOIT_Send(distinct.c_str()); });
    }
    ClientWindow client("打字基准");
    if (!observer.activate(client.window())) return 1;
    AUTOIT_Send("`");
    client.waitFor([&] { return !client.text().empty(); });
    const Typed libraryDistinct =
        measureTyping(client, distinct, [&] { AUTOIT_Send(distinct.c_str()); });
    const Typed library = measureTyping(client, text, [&] { AUTOIT_Send(text.c_str()); });
    // The library gives its lent keycodes back once they rested; xdotool starts on the same map.
    orvoca::test::waitUntil([&] { return observer.keyboardMapping() == map; },
                            std::chrono::seconds(10));
    const Typed xdotoolDefault = measureTyping(client, text, [&] { runXdotool(text, "12"); });
    const Typed xdotoolFast = measureTyping(client, text, [&] { runXdotool(text, "0"); });
    const Typed xdotoolDistinct =
        measureTyping(client, distinct, [&] { runXdotool(distinct, "12"); });

    const double baseline = library.rate();
    std::printf("typing %d characters of mixed ASCII and Chinese into an X client\n",
                kTypedCharacters);
    report("libcontrol AUTOIT_Send", library, baseline);
    report("xdotool type (default 12 ms)", xdotoolDefault, baseline);
    report("xdotool type --delay 0", xdotoolFast, baseline);
    std::printf("typing %d different Chinese characters (keycodes lent again and again)\n",
                kTypedCharacters);
    report("libcontrol, client with pings", libraryDistinct, baseline);
    report("libcontrol, client without", libraryNoPings, baseline);
    report("xdotool type (default 12 ms)", xdotoolDistinct, baseline);
    return library.complete && libraryDistinct.complete && libraryNoPings.complete ? 0 : 1;
}
