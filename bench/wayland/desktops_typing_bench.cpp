// SPDX-License-Identifier: GPL-3.0-or-later
// Types texts into the Qt Wayland test client on KWin, GNOME Shell or mutter alone (the
// compositor of run_with_compositor.sh, ORVOCA_TEST_COMPOSITOR) through libcontrol.so, and
// prints characters per second and whether every character arrived in order: 1,000 ASCII
// characters in one call, 1,000 characters of mixed ASCII and Chinese in one call, and 100
// short Chinese phrases, one call each (as dictation types them). typing_bench.cpp compares
// the sway route with wtype.

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "automation/control.h"
#include "bench/support/typing_run.h"
#include "tests/support/wayland/wayland_client.h"

namespace {

using namespace orvoca::bench;
using orvoca::test::WaylandClient;

std::string asciiText() {
    std::string text;
    for (int i = 0; i < kTypedCharacters; ++i) text += "voice control types text 42 OK. "[i % 32];
    return text;
}

// Words and runs of four Chinese characters in turn, 1,000 characters: on KWin and GNOME each
// Chinese run is one paste.
std::string wordsAndChineseRuns() {
    const char* pieces[] = {"voice ", "语音控制", " types ", "打字测试", " text, ", "中文输入"};
    std::string text;
    int count = 0;
    for (int p = 0; count < kTypedCharacters; ++p) {
        const std::string piece = pieces[p % 6];
        for (std::size_t i = 0; i < piece.size() && count < kTypedCharacters; ++count) {
            const std::size_t length = (static_cast<unsigned char>(piece[i]) & 0x80) ? 3 : 1;
            text += piece.substr(i, length);
            i += length;
        }
    }
    return text;
}

std::vector<std::string> phrases() {
    const char* words[] = {"今天天气很好", "打开文件", "语音输入测试", "关闭窗口", "你好世界"};
    std::vector<std::string> list;
    for (int i = 0; i < 100; ++i) list.emplace_back(words[i % 5]);
    return list;
}

// Types, waits until the client's text stops growing for two seconds, and prints the figures.
void measure(const char* how, WaylandClient& client, const std::string& expected,
             const std::function<void()>& type) {
    const Typed r = measureTyping(client, expected, type, std::chrono::seconds(2));
    std::printf("  %-34s %6.0f characters/s  %s (%zu of %zu characters)\n", how, r.rate(),
                r.complete ? "all, in order" : "NOT all or not in order", r.arrived,
                characters(expected));
}

}  // namespace

int main() {
    const char* name = std::getenv("ORVOCA_TEST_COMPOSITOR");
    const std::string compositor = name != nullptr ? name : "?";
    WaylandClient client("打字测试 bench", "orvoca.bench");
    if (compositor == "gnome") AUTOIT_Send("{ESC}");  // GNOME Shell starts in its overview
    if (!client.waitUntilActive()) {
        std::fprintf(stderr, "the client did not become active\n");
        return 1;
    }
    const std::string ascii = asciiText();
    const std::string mixed = wordsAndChineseRuns();
    const std::vector<std::string> list = phrases();
    std::string allPhrases;
    for (const std::string& p : list) allPhrases += p;

    std::printf("%s: 1,000 ASCII characters in one call\n", compositor.c_str());
    measure("libcontrol.so", client, ascii, [&] { AUTOIT_Send(ascii.c_str()); });
    std::printf("%s: 1,000 characters of ASCII and Chinese in one call\n", compositor.c_str());
    measure("libcontrol.so", client, mixed, [&] { AUTOIT_Send(mixed.c_str()); });
    std::printf("%s: 100 Chinese phrases, one call each\n", compositor.c_str());
    measure("libcontrol.so", client, allPhrases, [&] {
        for (const std::string& p : list) AUTOIT_Send(p.c_str());
    });
    return 0;
}
