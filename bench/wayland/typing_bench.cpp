// SPDX-License-Identifier: GPL-3.0-or-later
// Types a 1,000-character text of mixed ASCII and Chinese, and 1,000 different Chinese
// characters, into the Qt Wayland test client on sway, through libcontrol.so and through
// wtype (one call each, its keyboard made anew per call) in the same run; prints characters
// per second and whether all arrived, in order.

#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <string>

#include "automation/control.h"
#include "tests/support/wayland/wayland_client.h"

extern char** environ;

namespace {

using orvoca::test::WaylandClient;
using Clock = std::chrono::steady_clock;

constexpr int kCharacters = 1000;

void appendUtf8(std::string& text, char32_t c) {
    text += static_cast<char>(0xE0 | (c >> 12));
    text += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    text += static_cast<char>(0x80 | (c & 0x3F));
}

// Far more than one keymap holds: the text takes several keymaps.
std::string distinctChinese() {
    std::string text;
    for (char32_t c = 0x4E00; c < 0x4E00 + kCharacters; ++c) appendUtf8(text, c);
    return text;
}

// Words and Chinese characters in turn; nothing that the key syntax would read as a key.
std::string mixedText() {
    const char* ascii[] = {"voice ", "control ", "types ", "text", ", ", "42 ", "OK. "};
    const char32_t chinese[] = {U'语', U'音', U'控', U'制', U'打',
                                U'字', U'测', U'试', U'中', U'文'};
    std::string text;
    int count = 0, word = 0, han = 0;
    while (count < kCharacters) {
        if ((count / 7) % 2 == 1) {
            appendUtf8(text, chinese[han++ % 10]);
            ++count;
            continue;
        }
        for (const char* c = ascii[word++ % 7]; *c != '\0' && count < kCharacters; ++c, ++count)
            text += *c;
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
Result measure(WaylandClient& client, const std::string& text, const std::function<void()>& type) {
    client.clear();
    const auto start = Clock::now();
    type();
    auto last = Clock::now();
    std::size_t seen = 0;
    while (client.text().size() < text.size()) {
        client.waitFor([&] { return client.text().size() != seen; }, std::chrono::seconds(5));
        if (client.text().size() == seen) break;
        seen = client.text().size();
        last = Clock::now();
    }
    return {std::chrono::duration<double>(last - start).count(), characters(client.text()),
            client.text() == text};
}

void runWtype(const std::string& text) {
    const char* argv[] = {"wtype", "--", text.c_str(), nullptr};
    pid_t pid = -1;
    if (posix_spawnp(&pid, "wtype", nullptr, nullptr, const_cast<char**>(argv), environ) != 0)
        return;
    waitpid(pid, nullptr, 0);
}

void report(const char* name, const Result& r) {
    std::printf("%-34s %8.1f chars/s  %6.2f s  arrived %4zu of %d, all in order: %s\n", name,
                r.seconds > 0 ? static_cast<double>(r.arrived) / r.seconds : 0.0, r.seconds,
                r.arrived, kCharacters, r.complete ? "yes" : "no");
}

}  // namespace

int main() {
    const std::string mixed = mixedText();
    const std::string distinct = distinctChinese();
    WaylandClient client("打字基准 wayland", "orvoca.bench");
    if (!client.waitUntilActive()) return 1;
    AUTOIT_Send("`");  // the library's keyboard is made once, before the clock runs
    client.waitFor([&] { return !client.text().empty(); });

    const Result libraryMixed = measure(client, mixed, [&] { AUTOIT_Send(mixed.c_str()); });
    const Result libraryDistinct =
        measure(client, distinct, [&] { AUTOIT_Send(distinct.c_str()); });
    const Result wtypeMixed = measure(client, mixed, [&] { runWtype(mixed); });
    const Result wtypeDistinct = measure(client, distinct, [&] { runWtype(distinct); });

    std::printf(
        "typing %d characters of mixed ASCII and Chinese into a Qt Wayland client on sway\n",
        kCharacters);
    report("libcontrol AUTOIT_Send", libraryMixed);
    report("wtype", wtypeMixed);
    std::printf("typing %d different Chinese characters\n", kCharacters);
    report("libcontrol AUTOIT_Send", libraryDistinct);
    report("wtype", wtypeDistinct);
    return libraryMixed.complete && libraryDistinct.complete ? 0 : 1;
}
