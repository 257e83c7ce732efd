// SPDX-License-Identifier: GPL-3.0-or-later
// Types a 1,000-character text of mixed ASCII and Chinese into the test client, once through
// libcontrol.so and once each through `xdotool type` (its default delay and no delay), on the
// same server in the same run, and prints characters per second and whether all arrived; then
// 1,000 different Chinese characters through libcontrol.so, into a client that answers the
// window manager's pings (as Qt and GTK programs do) and into one that takes none (as xterm),
// and through `xdotool type`.

#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <string>

#include "automation/control.h"
#include "tests/support/x11/client_window.h"
#include "tests/support/x11/wait_until.h"
#include "tests/support/x11/x_observer.h"

extern char** environ;

namespace {

using orvoca::test::ClientWindow;
using Clock = std::chrono::steady_clock;

constexpr int kCharacters = 1000;

// 1,000 different Chinese characters: far more than there are spare keycodes, so keycodes are
// lent again and again while typing.
std::string distinctChinese() {
    std::string text;
    for (char32_t c = 0x4E00; c < 0x4E00 + kCharacters; ++c) {
        text += static_cast<char>(0xE0 | (c >> 12));
        text += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        text += static_cast<char>(0x80 | (c & 0x3F));
    }
    return text;
}

// Words and Chinese characters in turn; nothing that the key syntax would read as a key.
std::string mixedText() {
    const char* ascii[] = {"voice ", "control ", "types ", "text", ", ", "42 ", "OK. "};
    const char* chinese[] = {"语", "音", "控", "制", "打", "字", "测", "试", "中", "文",
                             "输", "入", "法", "窗", "口", "键", "盘", "鼠", "标", "命"};
    std::string text;
    int count = 0, word = 0, han = 0;
    while (count < kCharacters) {
        const bool useChinese = (count / 7) % 2 == 1;
        const std::string piece = useChinese ? chinese[han++ % 20] : ascii[word++ % 7];
        for (std::size_t i = 0; i < piece.size() && count < kCharacters;) {
            const std::size_t length = (static_cast<unsigned char>(piece[i]) & 0x80) ? 3 : 1;
            text += piece.substr(i, length);
            i += length;
            ++count;
        }
    }
    return text;
}

struct Result {
    double seconds = 0;
    std::size_t arrived = 0;  // characters
    bool complete = false;
};

std::size_t characters(const std::string& text) {
    std::size_t count = 0;
    for (unsigned char c : text) count += (c & 0xC0) != 0x80;
    return count;
}

// Starts typing, then reads until the whole text is there or nothing more came for five
// seconds; the time runs to the last character seen.
Result measure(ClientWindow& client, const std::string& text, const std::function<void()>& type) {
    client.clear();
    const auto start = Clock::now();
    type();
    auto last = Clock::now();
    std::size_t seen = 0;
    client.read();
    while (client.text().size() < text.size()) {
        client.waitFor([&] { return client.text().size() != seen; }, std::chrono::seconds(5));
        if (client.text().size() == seen) break;
        seen = client.text().size();
        last = Clock::now();
    }
    if (client.text().size() >= text.size()) last = Clock::now();
    return {std::chrono::duration<double>(last - start).count(), characters(client.text()),
            client.text() == text};
}

void runXdotool(const std::string& text, const char* delay) {
    const char* argv[] = {"xdotool", "type", "--delay", delay, "--", text.c_str(), nullptr};
    pid_t pid = -1;
    if (posix_spawnp(&pid, "xdotool", nullptr, nullptr, const_cast<char**>(argv), environ) != 0)
        return;
    waitpid(pid, nullptr, 0);
}

// Characters per second counts the characters that arrived over the time until the last did
// (or until the wait gave up).
void report(const char* name, const Result& r, double baselineRate) {
    const double rate = static_cast<double>(r.arrived) / r.seconds;
    std::printf(
        "%-30s %8.1f chars/s  %6.2f s  arrived %4zu of %d, all correct: %-3s  libcontrol/this: "
        "%.1f\n",
        name, rate, r.seconds, r.arrived, kCharacters, r.complete ? "yes" : "no",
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
    Result libraryNoPings;
    {
        ClientWindow noPings("打字基准 xterm", std::chrono::milliseconds(0),
                             ClientWindow::Pings::NotTaken);
        if (!observer.activate(noPings.window())) return 1;
        AUTOIT_Send("`");  // the client's first key
        noPings.waitFor([&] { return !noPings.text().empty(); });
        libraryNoPings = measure(noPings, distinct, [&] { AUTOIT_Send(distinct.c_str()); });
    }
    ClientWindow client("打字基准");
    if (!observer.activate(client.window())) return 1;
    AUTOIT_Send("`");
    client.waitFor([&] { return !client.text().empty(); });
    const Result libraryDistinct =
        measure(client, distinct, [&] { AUTOIT_Send(distinct.c_str()); });
    const Result library = measure(client, text, [&] { AUTOIT_Send(text.c_str()); });
    // The library gives its lent keycodes back once they rested; xdotool starts on the same map.
    orvoca::test::waitUntil([&] { return observer.keyboardMapping() == map; },
                            std::chrono::seconds(10));
    const Result xdotoolDefault = measure(client, text, [&] { runXdotool(text, "12"); });
    const Result xdotoolFast = measure(client, text, [&] { runXdotool(text, "0"); });
    const Result xdotoolDistinct = measure(client, distinct, [&] { runXdotool(distinct, "12"); });

    const double baseline = static_cast<double>(library.arrived) / library.seconds;
    std::printf("typing %d characters of mixed ASCII and Chinese into an X client\n", kCharacters);
    report("libcontrol AUTOIT_Send", library, baseline);
    report("xdotool type (default 12 ms)", xdotoolDefault, baseline);
    report("xdotool type --delay 0", xdotoolFast, baseline);
    std::printf("typing %d different Chinese characters (keycodes lent again and again)\n",
                kCharacters);
    report("libcontrol, client with pings", libraryDistinct, baseline);
    report("libcontrol, client without", libraryNoPings, baseline);
    report("xdotool type (default 12 ms)", xdotoolDistinct, baseline);
    return library.complete && libraryDistinct.complete && libraryNoPings.complete ? 0 : 1;
}
