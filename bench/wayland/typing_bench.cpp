// SPDX-License-Identifier: GPL-3.0-or-later
// Types a 1,000-character text of mixed ASCII and Chinese, and 1,000 different Chinese
// characters, into the Qt Wayland test client on sway, through libcontrol.so and through
// wtype (one call each, its keyboard made anew per call) in the same run; prints characters
// per second and whether all arrived, in order.

#include <cstdio>
#include <string>

#include "automation/control.h"
#include "bench/support/typing_run.h"
#include "tests/support/wayland/wayland_client.h"

namespace {

using namespace orvoca::bench;
using orvoca::test::WaylandClient;

void runWtype(const std::string& text) {
    runToEnd({"wtype", "--", text.c_str()});
}

void report(const char* name, const Typed& r) {
    std::printf("%-34s %8.1f chars/s  %6.2f s  arrived %4zu of %d, all in order: %s\n", name,
                r.rate(), r.seconds, r.arrived, kTypedCharacters, r.complete ? "yes" : "no");
}

}  // namespace

int main() {
    const std::string mixed = mixedText();
    const std::string distinct = distinctChinese();
    WaylandClient client("打字基准 wayland", "orvoca.bench");
    if (!client.waitUntilActive()) return 1;
    AUTOIT_Send("`");  // the library's keyboard is made once, before the clock runs
    client.waitFor([&] { return !client.text().empty(); });

    const Typed libraryMixed = measureTyping(client, mixed, [&] { AUTOIT_Send(mixed.c_str()); });
    const Typed libraryDistinct =
        measureTyping(client, distinct, [&] { AUTOIT_Send(distinct.c_str()); });
    const Typed wtypeMixed = measureTyping(client, mixed, [&] { runWtype(mixed); });
    const Typed wtypeDistinct = measureTyping(client, distinct, [&] { runWtype(distinct); });

    std::printf(
        "typing %d characters of mixed ASCII and Chinese into a Qt Wayland client on sway\n",
        kTypedCharacters);
    report("libcontrol AUTOIT_Send", libraryMixed);
    report("wtype", wtypeMixed);
    std::printf("typing %d different Chinese characters\n", kTypedCharacters);
    report("libcontrol AUTOIT_Send", libraryDistinct);
    report("wtype", wtypeDistinct);
    return libraryMixed.complete && libraryDistinct.complete ? 0 : 1;
}
