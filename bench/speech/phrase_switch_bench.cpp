// SPDX-License-Identifier: GPL-3.0-or-later
// How long the PocketSphinx decoder takes to listen for a changed phrase list, as it does when
// the active window brings its program's scheme along or the mouse grid opens: the shipped
// default scheme of each language with the grid phrase and the control phrases, then the same
// with the shipped terminal scheme added, then the grid's words alone, in turn (after the first
// listen of each, which is printed too). Baseline: the same call with the unchanged list of the
// default scheme. Medians and 95th percentiles, ms.
//   cmake --preset bench && cmake --build --preset bench && build/bench/bin/phrase_switch_bench

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench/support/median_p95.h"
#include "core/mouse_grid.h"
#include "core/voice_control_types.h"
#include "platform/fake/memory_settings.h"
#include "speech/pocketsphinx/speech_models.h"
#include "speech/pocketsphinx/sphinx_decoder.h"

namespace {

using namespace orvoca;
using Clock = std::chrono::steady_clock;
using Texts = std::vector<std::string>;

constexpr int kRounds = 30;
constexpr int kStrictness = 50;

// The voice texts of a shipped scheme's text form (voice text, a tab, the command).
Texts voiceTexts(const std::string& code, const std::string& name) {
    std::ifstream in(std::filesystem::path(ORVOCA_SCHEME_TEXTS) / code / (name + ".txt"));
    Texts texts;
    for (std::string line; std::getline(in, line);) {
        const auto tab = line.find('\t');
        if (tab != std::string::npos) texts.push_back(line.substr(0, tab));
    }
    return texts;
}

using orvoca::bench::MedianAndP95;
using orvoca::bench::medianAndP95;

double timed(speech::SphinxDecoder& decoder, const Texts& list) {
    const auto t0 = Clock::now();
    decoder.listenForPhrases(list, kStrictness);
    return std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
}

}  // namespace

int main() {
    const struct {
        RecognitionLanguage language;
        const char* code;
        const char* loaded;
        const char* program;
    } languages[] = {{RecognitionLanguage::Chinese, "0", "常用命令", "终端"},
                     {RecognitionLanguage::English, "1", "desktop", "terminal"}};
    bool ran = false;
    for (const auto& l : languages) {
        MemorySettings settings;
        const auto setup = speech::languageSetup(l.language, settings);
        auto decoder = setup ? speech::SphinxDecoder::open(*setup) : nullptr;
        if (!decoder) {
            std::printf("%s: no model installed, skipped\n", l.code);
            continue;
        }
        Texts loaded = voiceTexts(l.code, l.loaded);
        loaded.emplace_back(mouseGridPhrase(l.language));
        loaded.insert(loaded.end(), phraseListControlPhrases.begin(),
                      phraseListControlPhrases.end());
        Texts withProgram = voiceTexts(l.code, l.loaded);
        const Texts program = voiceTexts(l.code, l.program);
        withProgram.insert(withProgram.end(), program.begin(), program.end());
        withProgram.emplace_back(mouseGridPhrase(l.language));
        withProgram.insert(withProgram.end(), phraseListControlPhrases.begin(),
                           phraseListControlPhrases.end());
        const Texts grid = mouseGridWords(l.language);

        // The first time: every phrase new to the decoder; the grid's words new; a new list of
        // known phrases.
        const double first = timed(*decoder, withProgram);
        const double firstGrid = timed(*decoder, grid);
        const double firstLoaded = timed(*decoder, loaded);
        std::vector<double> same, switched, toGrid;
        for (int i = 0; i < kRounds; ++i) {
            timed(*decoder, loaded);
            same.push_back(timed(*decoder, loaded));
            switched.push_back(timed(*decoder, withProgram));
            toGrid.push_back(timed(*decoder, grid));
        }
        const MedianAndP95 base = medianAndP95(same);
        const auto report = [&](const char* what, const MedianAndP95& f) {
            std::printf("%s %-44s median %7.2f ms  p95 %7.2f ms  median/baseline %.2f\n", l.code,
                        what, f.median, f.p95, base.median > 0 ? f.median / base.median : 0.0);
        };
        std::printf(
            "%s: %zu phrases loaded, %zu with the program's scheme, %zu grid words; "
            "first listens: all %.1f ms, grid %.1f ms, default list %.1f ms\n",
            l.code, loaded.size(), withProgram.size(), grid.size(), first, firstGrid, firstLoaded);
        report("unchanged default list (baseline)", base);
        report("default list + program scheme", medianAndP95(switched));
        report("grid words", medianAndP95(toGrid));
        ran = true;
    }
    return ran ? 0 : 1;
}
