// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the typing benchmarks share: the texts they type, counting what arrived, waiting for the
// test client's text to stop growing, and starting the program compared against.

#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

extern char** environ;

namespace orvoca::bench {

inline constexpr int kTypedCharacters = 1000;

inline void appendUtf8(std::string& text, char32_t c) {
    text += static_cast<char>(0xE0 | (c >> 12));
    text += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    text += static_cast<char>(0x80 | (c & 0x3F));
}

// 1,000 different Chinese characters: more than there are spare keycodes on X11, more than one
// keymap holds on sway.
inline std::string distinctChinese() {
    std::string text;
    for (char32_t c = 0x4E00; c < 0x4E00 + kTypedCharacters; ++c) appendUtf8(text, c);
    return text;
}

// 1,000 characters, words and Chinese characters in turn; nothing that the key syntax would
// read as a key.
inline std::string mixedText() {
    const char* ascii[] = {"voice ", "control ", "types ", "text", ", ", "42 ", "OK. "};
    const char32_t chinese[] = {U'语', U'音', U'控', U'制', U'打', U'字', U'测',
                                U'试', U'中', U'文', U'输', U'入', U'法', U'窗',
                                U'口', U'键', U'盘', U'鼠', U'标', U'命'};
    std::string text;
    int count = 0, word = 0, han = 0;
    while (count < kTypedCharacters) {
        if ((count / 7) % 2 == 1) {
            appendUtf8(text, chinese[han++ % 20]);
            ++count;
            continue;
        }
        for (const char* c = ascii[word++ % 7]; *c != '\0' && count < kTypedCharacters;
             ++c, ++count)
            text += *c;
    }
    return text;
}

// Characters, not bytes, of UTF-8 text.
inline std::size_t characters(const std::string& utf8) {
    std::size_t count = 0;
    for (unsigned char c : utf8) count += (c & 0xC0) != 0x80;
    return count;
}

struct Typed {
    double seconds = 0;
    std::size_t arrived = 0;  // characters
    bool complete = false;    // every character, in order
    // Characters that arrived over the time until the last did.
    double rate() const { return seconds > 0 ? static_cast<double>(arrived) / seconds : 0.0; }
};

// Starts typing into the client (the X11 or the Wayland test client), then reads until the whole
// text is there or nothing more came for `quiet`; the time runs to the last character seen.
template <class Client>
Typed measureTyping(Client& client, const std::string& expected, const std::function<void()>& type,
                    std::chrono::milliseconds quiet = std::chrono::seconds(5)) {
    using Clock = std::chrono::steady_clock;
    client.clear();
    const auto start = Clock::now();
    type();
    auto last = Clock::now();
    std::size_t seen = 0;
    while (client.text().size() < expected.size()) {
        client.waitFor([&] { return client.text().size() != seen; }, quiet);
        if (client.text().size() == seen) break;
        seen = client.text().size();
        last = Clock::now();
    }
    return {std::chrono::duration<double>(last - start).count(), characters(client.text()),
            client.text() == expected};
}

// Runs a program found on PATH and waits for its end; nothing when it cannot start.
inline void runToEnd(std::vector<const char*> argv) {
    argv.push_back(nullptr);
    pid_t pid = -1;
    if (posix_spawnp(&pid, argv.front(), nullptr, nullptr, const_cast<char**>(argv.data()),
                     environ) != 0)
        return;
    waitpid(pid, nullptr, 0);
}

}  // namespace orvoca::bench
