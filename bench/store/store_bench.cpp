// SPDX-License-Identifier: GPL-3.0-or-later
// findEntry and entries over schemes of 100, 1,000 and 10,000 entries: the cost per call, then how
// it grows from each size to the next (the 100-entry scheme is the baseline). findEntry is timed
// both in the steady state and as the first lookup after another connection's change.

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "schemes/scheme_store.h"

namespace orvoca {
namespace {

std::string voiceText(int i) {
    return "条目" + std::to_string(i);
}

// One scheme file per size in a private temporary folder, made once.
class Schemes {
public:
    Schemes() {
        folder_ = std::filesystem::temp_directory_path() /
                  ("orvoca-bench-" + std::to_string(std::random_device{}()));
        std::filesystem::create_directories(folder_ / "fangan" / "0");
    }
    ~Schemes() {
        std::error_code ec;
        std::filesystem::remove_all(folder_, ec);
    }

    // The store with the scheme of this many entries open.
    SchemeStore& open(int size) {
        auto& store = stores_[size];
        if (!store) {
            store = std::make_unique<SchemeStore>(DataPaths(folder_));
            const std::string name = std::to_string(size);
            if (!store->createScheme("0", name)) std::abort();
            fill(store->paths().schemeFile("0", name), size);
            if (!store->openScheme(store->paths().schemeFile("0", name))) std::abort();
        }
        return *store;
    }

private:
    // Filling is set-up, not what is measured: one transaction instead of a commit per entry.
    static void fill(const std::filesystem::path& file, int size) {
        sqlite3* db = nullptr;
        sqlite3_open(file.c_str(), &db);
        sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
        sqlite3_stmt* insert = nullptr;
        sqlite3_prepare_v2(db, "INSERT INTO entries VALUES (?1, ?2)", -1, &insert, nullptr);
        for (int i = 0; i < size; ++i) {
            const std::string voice = voiceText(i);
            const std::string command = "txt_entry number " + std::to_string(i) + " of the bench";
            sqlite3_bind_text(insert, 1, voice.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(insert, 2, command.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_step(insert);
            sqlite3_reset(insert);
        }
        sqlite3_finalize(insert);
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_close(db);
    }

    std::filesystem::path folder_;
    std::map<int, std::unique_ptr<SchemeStore>> stores_;
};

Schemes& schemes() {
    static Schemes instance;
    return instance;
}

void findEntryHitAtEnd(benchmark::State& state) {
    const int size = static_cast<int>(state.range(0));
    SchemeStore& store = schemes().open(size);
    const std::string last = voiceText(size - 1);
    for (auto _ : state) benchmark::DoNotOptimize(store.findEntry(last));
    if (!store.findEntry(last)) state.SkipWithError("last entry not found");
}

void findEntryMiss(benchmark::State& state) {
    SchemeStore& store = schemes().open(static_cast<int>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(store.findEntry("没有这一条"));
}

// The first lookup after another connection (another process, say) committed a change: the
// open scheme reads its lookup table again. The write itself is not timed.
void findEntryAfterOtherWrite(benchmark::State& state) {
    const int size = static_cast<int>(state.range(0));
    SchemeStore& store = schemes().open(size);
    SchemeStore other{store.paths()};
    if (!other.openScheme(store.paths().schemeFile("0", std::to_string(size)))) std::abort();
    const std::string last = voiceText(size - 1);
    int round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const auto first = other.findEntry(voiceText(0));
        if (!first ||
            !other.replaceEntry(*first, voiceText(0), "txt_round " + std::to_string(++round)))
            std::abort();
        state.ResumeTiming();
        benchmark::DoNotOptimize(store.findEntry(last));
    }
}

void entries(benchmark::State& state) {
    const int size = static_cast<int>(state.range(0));
    SchemeStore& store = schemes().open(size);
    for (auto _ : state) benchmark::DoNotOptimize(store.entries());
    if (store.entries().size() != static_cast<std::size_t>(size)) state.SkipWithError("count");
}

// An import as schemetool makes it: a new scheme file, then its entries, each iteration a new
// file. "appendEach" commits every entry on its own (the import before); "importEntries" writes
// them all in one transaction.
std::vector<CommandEntry> importedEntries(int size) {
    std::vector<CommandEntry> entries;
    for (int i = 0; i < size; ++i) {
        entries.push_back({voiceText(i), "txt_imported entry " + std::to_string(i)});
    }
    return entries;
}

template <typename Write>
void importScheme(benchmark::State& state, const Write& write) {
    const auto entries = importedEntries(static_cast<int>(state.range(0)));
    SchemeStore store{schemes().open(100).paths()};
    int round = 0;
    for (auto _ : state) {
        const std::string name = "导入" + std::to_string(++round);
        if (!store.createScheme("0", name) ||
            !store.openScheme(store.paths().schemeFile("0", name)) || !write(store, entries))
            state.SkipWithError("import failed");
        store.closeScheme();
        state.PauseTiming();
        store.deleteScheme("0", name);
        state.ResumeTiming();
    }
}

void appendEach(benchmark::State& state) {
    importScheme(state, [](SchemeStore& store, const std::vector<CommandEntry>& entries) {
        for (const auto& entry : entries) {
            if (!store.appendEntry(entry.voiceText, entry.commandText)) return false;
        }
        return true;
    });
}

void importEntries(benchmark::State& state) {
    importScheme(state, [](SchemeStore& store, const std::vector<CommandEntry>& entries) {
        return store.appendEntries(entries);
    });
}

BENCHMARK(findEntryHitAtEnd)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(findEntryMiss)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(findEntryAfterOtherWrite)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(entries)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(appendEach)->Arg(1000)->Arg(10000)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(importEntries)->Arg(1000)->Arg(10000)->Iterations(5)->Unit(benchmark::kMillisecond);

// The console output, and the time of every run kept for the growth table.
class GrowthReporter : public benchmark::ConsoleReporter {
public:
    GrowthReporter() : ConsoleReporter(OO_None) {}  // plain text, also in a log file

    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const auto& run : runs) {
            if (run.run_type != Run::RT_Iteration || run.error_occurred) continue;
            const std::string name = run.benchmark_name();
            // "name/size", perhaps followed by "/iterations:n"
            const auto slash = name.find('/');
            times_[name.substr(0, slash)][std::stoi(name.substr(slash + 1))] =
                run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit) *
                1e6;  // in microseconds, per call
        }
    }

    void printGrowth() const {
        std::printf("\nCost per call (microseconds) and growth from each size to the next:\n");
        for (const auto& [name, bySize] : times_) {
            std::printf("%-18s", name.c_str());
            double previous = 0;
            for (const auto& [size, time] : bySize) {
                std::printf("  %6d: %10.2f", size, time);
                if (previous > 0) std::printf(" (x%.1f)", time / previous);
                previous = time;
            }
            std::printf("\n");
        }
        const auto each = find("appendEach", 10000);
        const auto once = find("importEntries", 10000);
        if (each > 0 && once > 0) {
            std::printf(
                "\nImport of 10000 entries: %.0f ms in one transaction, %.0f ms with a commit "
                "per entry (x%.1f)\n",
                once / 1000, each / 1000, each / once);
        }
    }

private:
    double find(const std::string& name, int size) const {
        const auto byName = times_.find(name);
        if (byName == times_.end()) return 0;
        const auto bySize = byName->second.find(size);
        return bySize == byName->second.end() ? 0 : bySize->second;
    }

    std::map<std::string, std::map<int, double>> times_;
};

}  // namespace
}  // namespace orvoca

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    orvoca::GrowthReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printGrowth();
    benchmark::Shutdown();
    return 0;
}
