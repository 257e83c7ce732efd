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
// The file is borrowed: nothing in this namespace opens or closes it, so the caller keeps it open
// for as long as samples are measured.
std::FILE* judgementFile = nullptr;
std::string judgementTag;

// What one decoder reported over a sample, in words.
std::string heard(const std::vector<std::string>& results) {
    // Text is non-empty from the first result on, because an empty result is written as
    // "(rejected)"; the separator relies on that. An empty result followed by "stop" gives
    // "(rejected), stop".
    std::string text;
    for (const std::string& result : results)
        text += (text.empty() ? "" : ", ") + (result.empty() ? "(rejected)" : result);
    return text.empty() ? "(nothing)" : text;
}

}  // namespace

// The returned value is one past the last loud sample, so it can be used as a length; 0 means no
// sample was loud enough.
size_t speechEnd(const Samples& s) {
    // The floor: the peak of the quietest 10 ms frame. A clean clip has a silent one; in a noisy
    // clip every frame holds the noise.
    constexpr size_t kFrame = 160;
    // A clip shorter than one frame has no floor to measure; 0 leaves the fixed threshold of 500
    // in force.
    int floor = s.size() >= kFrame ? 32767 : 0;
    // Only whole frames count: a few leftover samples at the end could be quiet by chance and pull
    // the floor down.
    for (size_t at = 0; at + kFrame <= s.size(); at += kFrame) {
        int peak = 0;
        for (size_t i = at; i < at + kFrame; ++i) peak = std::max(peak, std::abs(int(s[i])));
        floor = std::min(floor, peak);
    }
    // A floor of 100 keeps the threshold at 500, a floor of 400 raises it to 1200.
    const int threshold = std::max(500, 3 * floor);
    for (size_t i = s.size(); i > 0; --i) {
        if (std::abs(s[i - 1]) > threshold) return i;
    }
    return 0;
}

Sample mixed(Sample clean, const Samples& background) {
    // This has to come before the loop, since the background would raise the floor that speechEnd
    // measures. An end that was given is kept, even 0.
    if (!clean.end) clean.end = speechEnd(clean.speech);
    // The loop takes an index modulo the background's size, which must not be 0.
    if (background.empty()) return clean;
    for (size_t i = 0; i < clean.speech.size(); ++i) {
        // The sum is taken as int and then clamped: 30000 + 10000 becomes 32767 instead of
        // wrapping to a negative sample.
        const int sum = clean.speech[i] + background[i % background.size()];
        clean.speech[i] = static_cast<int16_t>(std::clamp(sum, -32768, 32767));
    }
    return clean;
}

double percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    // The nearest rank is taken, without interpolation: for four values p = 0.5 gives 0.5 * 3 +
    // 0.5 = 2, the third value, so an even count yields the upper of the middle two.
    return v[std::min(v.size() - 1, static_cast<size_t>(p * double(v.size() - 1) + 0.5))];
}

double Figures::accuracy() const {
    // The divisor is at least 1, so with no listed phrase measured the result is 0 rather than a
    // division by zero.
    return 100.0 * correct / std::max(1, inGrammar);
}

double Figures::falseAcceptRate() const {
    return 100.0 * falseAccepts / std::max(1, outside);
}

// A file that cannot be opened gives an empty list, just as an empty file does.
std::vector<std::string> readLines(const std::filesystem::path& path) {
    std::ifstream file(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(file, line);) {
        // The carriage return goes first, so that a blank line with a CRLF ending is dropped as
        // well.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (!line.empty()) lines.push_back(line);
    }
    return lines;
}

Samples withNoise(Samples s, double rms, unsigned seed) {
    // The generator starts afresh from the seed on each call, so the same seed gives repeatable
    // noise within one build.
    std::mt19937 random(seed);
    std::normal_distribution<double> gauss(0.0, rms);
    for (auto& v : s) v = static_cast<int16_t>(std::clamp(v + gauss(random), -32000.0, 32000.0));
    return s;
}

void writeJudgements(std::FILE* file, const std::string& tag) {
    judgementFile = file;
    judgementTag = tag;
}

void writeJudgement(const speech::SphinxDecoder::Judgement& j, const std::string& expected,
                    const std::string& source) {
    if (judgementFile == nullptr) return;
    // The phone loop's measures, "-" where another rule turned the phrase down before them.
    char loop[64] = "-\t-\t-\t-";
    // Both forms of this text hold four tab-separated fields, which keeps the later columns in
    // place. The syllable field stays "-" when the judgement has no syllable count to compare
    // with.
    if (j.measuredAgainstLoop || j.phrase.empty()) {
        const std::string syllables = j.syllables > 0 ? std::to_string(j.syllablesHeard) : "-";
        std::snprintf(loop, sizeof loop, "%.2f\t%.2f\t%d\t%s", j.confidence, j.surround,
                      j.surroundFrames, syllables.c_str());
    }
    std::fprintf(judgementFile, "%s\t%s\t%s\t%s\t%s\t%s\t%.3f\t%.3f\t%d\t%.3f\t%.3f\t%.1f\t%.1f\n",
                 judgementTag.c_str(), source.c_str(), expected.empty() ? "-" : expected.c_str(),
                 j.phrase.empty() ? "(none)" : j.phrase.c_str(),
                 j.phrase.empty()       ? "-"
                 : j.rejectedBy.empty() ? "accepted"
                                        : j.rejectedBy.c_str(),
                 loop, j.secondsPerPhone, j.voicedSeconds, j.phones, j.voicedOutside,
                 std::min(j.quietBefore, 99.0), j.levelAround, j.spreadAround);
}

bool isShortPhrase(const std::string& phrase) {
    if (phrase.empty()) return false;
    // A first byte of 0x80 or more means the phrase starts with a non-ASCII character; nine bytes
    // hold three Chinese characters of three UTF-8 bytes each.
    if (static_cast<unsigned char>(phrase[0]) >= 0x80) return phrase.size() <= 9;
    // "go back" passes with one space and 7 bytes; "page down" has 9 bytes and does not.
    return std::count(phrase.begin(), phrase.end(), ' ') <= 1 && phrase.size() <= 8;
}

void measure(speech::SphinxDecoder& decoder, const Sample& sample, double noiseRms, unsigned seed,
             Figures& figures) {
    measure(std::vector<speech::SphinxDecoder*>{&decoder}, sample, noiseRms, seed, figures,
            nullptr);
}

// Builds one stream from the sample, feeds it to the decoders in step, then scores what they agree
// on. At least one decoder is needed, and each should arrive freshly reset, since the reset here
// comes only after the sample.
void measure(const std::vector<speech::SphinxDecoder*>& decoders, const Sample& sample,
             double noiseRms, unsigned seed, Figures& figures, Figures* shortFigures) {
    Samples audio(sample.leadIn, 0);
    audio.insert(audio.end(), sample.speech.begin(), sample.speech.end());
    // The end is moved into the stream's own count: a lead-in of 4800 and speech ending at 16000
    // give 20800, or 1.3 s.
    const size_t end = sample.leadIn + sample.end.value_or(speechEnd(sample.speech));
    audio.insert(audio.end(), 16000, 0);
    // Unlike in mixed(), the background is not repeated: a shorter one stops early, a longer one
    // is cut off.
    for (size_t i = 0; i < std::min(audio.size(), sample.background.size()); ++i)
        audio[i] = static_cast<int16_t>(std::clamp(audio[i] + sample.background[i], -32768, 32767));
    if (noiseRms > 0) audio = withNoise(audio, noiseRms, seed);
    std::vector<std::vector<std::string>> results(decoders.size());
    std::vector<std::string> endings;  // every utterance end of the first decoder, rejections too
    double latency = -1;
    // When the decoding thread is free again, in seconds of audio: a step is decoded once it has
    // arrived at the pace of real audio and the steps before it are done.
    double idle = 0;
    std::vector<std::string> lostBy, stoppedBy;
    for (size_t at = 0; at < audio.size(); at += 512) {
        const size_t count = std::min<size_t>(512, audio.size() - at);
        // With 32 ms steps, a first step decoded in 40 ms is done at 72 ms; the second arrived at
        // 64 ms and has to wait, so the delay carries over into the latency.
        idle = std::max(idle, double(at + count) / 16000);
        for (size_t d = 0; d < decoders.size(); ++d) {
            const auto start = Clock::now();
            auto text = decoders[d]->process(audio.data() + at, count);
            const double took = std::chrono::duration<double>(Clock::now() - start).count();
            figures.decodeSeconds += took;
            idle += took;
            if (text && d == 0) {
                endings.push_back(*text);
                const auto& judgement = decoders[d]->lastJudgement();
                // The number after "#" is the count of samples already scored in these figures, so
                // it starts at 0 and stays the same for all utterances of one sample.
                writeJudgement(judgement, sample.expected,
                               sample.source + (noiseRms > 0 ? " noisy #" : " clean #") +
                                   std::to_string(figures.inGrammar + figures.outside));
                const std::string rule =
                    judgement.rejectedBy.empty() ? "accepted" : judgement.rejectedBy;
                if (sample.expected.empty() && !judgement.phrase.empty()) stoppedBy.push_back(rule);
                if (!sample.expected.empty() && judgement.phrase == sample.expected &&
                    rule != "accepted")
                    lostBy.push_back(rule);
            }
            if (text && !text->empty()) {
                results[d].push_back(*text);
                // The slowest decoder sets the latency, since a phrase counts only once all have
                // reported it. With speech ending at 1.3 s, a result ready at 1.75 s gives 0.45 s.
                if (*text == sample.expected && at + count >= end)
                    latency = std::max(latency, idle - double(end) / 16000);
            }
        }
    }
    for (speech::SphinxDecoder* decoder : decoders) decoder->reset();
    // Decoding time is summed over all decoders but the audio is counted once, so the real-time
    // factor is that of the whole set. Neither goes into the short-phrase figures.
    figures.audioSeconds += double(audio.size()) / 16000;
    std::vector<std::string> reported = results.front();
    // One differing decoder empties the list, and it stays empty: disagreement counts as nothing
    // reported, for outside speech too.
    for (const auto& other : results) {
        if (other != reported) reported.clear();
    }
    // The phrase must come exactly once; hearing it twice is not correct.
    const bool correct = reported.size() == 1 && reported[0] == sample.expected;
    // The text comes from the first decoder alone, so when another one disagreed, the phrase can
    // appear here as heard right.
    if (sample.expected.empty() ? !reported.empty() : !correct)
        ++figures.confusions[(sample.expected.empty() ? "(outside)" : sample.expected) + " -> " +
                             heard(endings)];
    // The short-phrase figures count phrases only: accuracy and latency.
    for (Figures* f : {&figures, isShortPhrase(sample.expected) ? shortFigures : nullptr}) {
        if (f == nullptr) continue;
        for (const auto& rule : lostBy) ++f->phrasesLostBy[rule];
        for (const auto& rule : stoppedBy) ++f->outsideStoppedBy[rule];
        if (sample.expected.empty()) {
            ++f->outside;
            if (!reported.empty()) ++f->falseAccepts;
        } else {
            ++f->inGrammar;
            if (correct) ++f->correct;
            const bool other =
                std::any_of(reported.begin(), reported.end(),
                            [&](const std::string& r) { return r != sample.expected; });
            // A sample that gave the right phrase and also a wrong one lands here and is not
            // counted as correct.
            if (other) ++f->otherPhrases;
            if (correct && latency >= 0) f->latencies.push_back(latency);
            if (correct && latency < 0) ++f->earlyResults;
        }
    }
}

void report(const std::string& name, const Figures& f) {
    std::printf("%-34s accuracy %5.1f %% (%d/%d)", name.c_str(), f.accuracy(), f.correct,
                f.inGrammar);
    if (f.outside > 0)
        std::printf("  false accepts %5.1f %% (%d/%d)", f.falseAcceptRate(), f.falseAccepts,
                    f.outside);
    if (f.otherPhrases > 0) std::printf("  other phrase %d", f.otherPhrases);
    if (f.latencies.empty())
        std::printf("  latency n/a");
    else
        std::printf("  latency median %3.0f ms p95 %3.0f ms", 1000 * percentile(f.latencies, 0.5),
                    1000 * percentile(f.latencies, 0.95));
    if (f.earlyResults > 0)
        std::printf(" (%d results before the measured end of speech)", f.earlyResults);
    if (f.audioSeconds > 0) std::printf("  RTF %.3f", f.decodeSeconds / f.audioSeconds);
    std::printf("\n");
    // Both maps share this loop; comparing the address tells which label belongs to the one being
    // printed.
    for (const auto* counts : {&f.phrasesLostBy, &f.outsideStoppedBy}) {
        if (counts->empty()) continue;
        std::printf("    %s:", counts == &f.phrasesLostBy ? "phrases lost by rule"
                                                          : "outside speech matched, then");
        for (const auto& [rule, count] : *counts) std::printf(" %s %d", rule.c_str(), count);
        std::printf("\n");
    }
}

void reportConfusions(const Figures& figures) {
    std::vector<std::pair<int, std::string>> sorted;
    for (const auto& [confusion, count] : figures.confusions) sorted.emplace_back(count, confusion);
    std::sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) {
        // Equal counts are ordered by text, which makes the order fully determined and two reports
        // easy to compare.
        return a.first != b.first ? a.first > b.first : a.second < b.second;
    });
    for (const auto& [count, confusion] : sorted)
        std::printf("  %3d  %s\n", count, confusion.c_str());
}

}  // namespace orvoca::bench
