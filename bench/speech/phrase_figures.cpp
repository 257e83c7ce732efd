// SPDX-License-Identifier: GPL-3.0-or-later
#include "bench/speech/phrase_figures.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <random>

namespace orvoca::bench {
namespace {

using Clock = std::chrono::steady_clock;

// The last sample of the speech proper (espeak-ng and recordings end in near silence).
size_t speechEnd(const Samples& s) {
    for (size_t i = s.size(); i > 0; --i) {
        if (std::abs(s[i - 1]) > 500) return i;
    }
    return 0;
}

double percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, static_cast<size_t>(p * double(v.size() - 1) + 0.5))];
}

}  // namespace

double Figures::accuracy() const {
    return 100.0 * correct / std::max(1, inGrammar);
}

double Figures::falseAcceptRate() const {
    return 100.0 * falseAccepts / std::max(1, outside);
}

std::vector<std::string> readLines(const std::filesystem::path& path) {
    std::ifstream file(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(file, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (!line.empty()) lines.push_back(line);
    }
    return lines;
}

Samples withNoise(Samples s, double rms, unsigned seed) {
    std::mt19937 random(seed);
    std::normal_distribution<double> gauss(0.0, rms);
    for (auto& v : s) v = static_cast<int16_t>(std::clamp(v + gauss(random), -32000.0, 32000.0));
    return s;
}

void measure(speech::SphinxDecoder& decoder, const Sample& sample, double noiseRms, unsigned seed,
             Figures& figures) {
    Samples audio(static_cast<size_t>(0.3 * 16000), 0);
    audio.insert(audio.end(), sample.speech.begin(), sample.speech.end());
    const size_t end = 4800 + speechEnd(sample.speech);
    audio.insert(audio.end(), 16000, 0);
    if (noiseRms > 0) audio = withNoise(audio, noiseRms, seed);
    std::vector<std::string> results;
    for (size_t at = 0; at < audio.size(); at += 512) {
        const size_t count = std::min<size_t>(512, audio.size() - at);
        const auto start = Clock::now();
        auto text = decoder.process(audio.data() + at, count);
        const double took = std::chrono::duration<double>(Clock::now() - start).count();
        figures.decodeSeconds += took;
        if (text && !text->empty()) {
            results.push_back(*text);
            if (*text == sample.expected && at + count >= end)
                figures.latencies.push_back(double(at + count - end) / 16000 + took);
        }
    }
    decoder.reset();
    figures.audioSeconds += double(audio.size()) / 16000;
    if (sample.expected.empty()) {
        ++figures.outside;
        if (!results.empty()) ++figures.falseAccepts;
    } else {
        ++figures.inGrammar;
        if (results.size() == 1 && results[0] == sample.expected) ++figures.correct;
    }
}

void report(const char* name, const Figures& f) {
    std::printf(
        "%-8s accuracy %5.1f %% (%d/%d)  false accepts %5.1f %% (%d/%d)  latency median %3.0f ms "
        "p95 %3.0f ms  RTF %.3f\n",
        name, f.accuracy(), f.correct, f.inGrammar, f.falseAcceptRate(), f.falseAccepts, f.outside,
        1000 * percentile(f.latencies, 0.5), 1000 * percentile(f.latencies, 0.95),
        f.decodeSeconds / std::max(1e-9, f.audioSeconds));
}

}  // namespace orvoca::bench
