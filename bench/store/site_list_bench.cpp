// SPDX-License-Identifier: GPL-3.0-or-later
// Reading site.ini and removing a site from it, over files of 5,000 and 50,000 sections: the growth
// from one size to the next shows whether the cost follows the file's length.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <random>
#include <string>

#include "platform/text.h"
#include "schemes/site_list.h"

namespace orvoca {
namespace {

// A site.ini of this many sections; with `repeated`, every second one repeats the name 重复.
std::filesystem::path writeSiteList(int sections, bool repeated) {
    const auto file = std::filesystem::temp_directory_path() /
                      ("orvoca-bench-site-" + std::to_string(std::random_device{}()) + ".ini");
    std::string text;
    for (int i = 0; i < sections; ++i) {
        const std::string name = repeated && i % 2 == 0 ? "重复" : "站点" + std::to_string(i);
        text += "[" + name + "]\nsite=http://site" + std::to_string(i) + ".example.org/\n";
    }
    if (!writeDataTextFile(file, text)) std::abort();
    return file;
}

void siteListSites(benchmark::State& state) {
    const int sections = static_cast<int>(state.range(0));
    const auto file = writeSiteList(sections, false);
    const SiteList list(file);
    for (auto _ : state) benchmark::DoNotOptimize(list.sites());
    if (list.sites().size() != static_cast<std::size_t>(sections)) state.SkipWithError("count");
    std::filesystem::remove(file);
}

// Every section of the name goes, half of the file; writing the file back is part of the cost.
void siteListRemoveRepeated(benchmark::State& state) {
    const int sections = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        const auto file = writeSiteList(sections, true);
        const SiteList list(file);
        state.ResumeTiming();
        if (!list.remove("重复")) state.SkipWithError("not removed");
        state.PauseTiming();
        std::filesystem::remove(file);
        state.ResumeTiming();
    }
}

BENCHMARK(siteListSites)->Arg(5000)->Arg(50000)->Unit(benchmark::kMicrosecond);
BENCHMARK(siteListRemoveRepeated)->Arg(5000)->Arg(50000)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace orvoca
