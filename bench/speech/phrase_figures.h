// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Accuracy, false accepts, latency and real-time factor of one decoder over spoken samples: the
// measuring part that the speech benches share.

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "speech/pocketsphinx/sphinx_decoder.h"

namespace orvoca::bench {

using Samples = std::vector<int16_t>;

struct Sample {
    std::string expected;  // empty: out of grammar or noise, nothing may be reported
    Samples speech;
    std::string source;  // voice and pace, for the judgement lines
    // Where the speech proper ends, in samples, taken from the clean clip before anything was
    // mixed into it; found in `speech` itself when not given.
    std::optional<size_t> end = std::nullopt;
    // Heard along with the sample from the start of the quiet before it (other voices, noise).
    Samples background = {};
    // The digital silence the stream begins with before the sample, in samples.
    size_t leadIn = 4800;
};

struct Figures {
    int correct = 0, inGrammar = 0, falseAccepts = 0, outside = 0;
    // Listed phrases for which another phrase was reported: a wrong command, worse than none.
    int otherPhrases = 0;
    std::vector<double> latencies;
    // Phrases heard right whose result came before the measured end of speech: no latency.
    int earlyResults = 0;
    double decodeSeconds = 0, audioSeconds = 0;
    // What was heard instead, "expected -> heard", counted: another phrase, "(rejected)" when
    // the decoder ended the utterance without a phrase, "(nothing)" when it never ended one.
    std::map<std::string, int> confusions;
    // Utterances of a listed phrase that the grammar found but a rule rejected, and utterances of
    // outside speech that the grammar matched onto a phrase, by rule ("accepted": a false accept).
    std::map<std::string, int> phrasesLostBy, outsideStoppedBy;
    double accuracy() const;
    double falseAcceptRate() const;
};

// The end of the speech proper, in samples: the last sample above both 500 and three times the
// clip's noise floor (the peak of its quietest 10 ms frame), so that a recording's or a mixed
// clip's noise is not taken for speech.
size_t speechEnd(const Samples& s);
// The clean sample with `background` added (repeated as needed), its end of speech kept from
// the clean clip.
Sample mixed(Sample clean, const Samples& background);
// The value at fraction p (0..1) of the sorted values; 0 when there are none.
double percentile(std::vector<double> v, double p);
std::vector<std::string> readLines(const std::filesystem::path& path);
// The samples with Gaussian noise of this RMS added.
Samples withNoise(Samples s, double rms, unsigned seed);
// One sample heard after 0.3 s of silence and followed by 1 s, with noise of `noiseRms` when
// it is above 0.
void measure(speech::SphinxDecoder& decoder, const Sample& sample, double noiseRms, unsigned seed,
             Figures& figures);
// The same by several decoders that must agree: a phrase counts only when every one heard it
// alone. A listed phrase also counts into `shortFigures` (when given) if it is short.
void measure(const std::vector<speech::SphinxDecoder*>& decoders, const Sample& sample,
             double noiseRms, unsigned seed, Figures& figures, Figures* shortFigures);
// Two or three syllables, or one or two short English words: what rejection must not punish.
bool isShortPhrase(const std::string& phrase);
// Every judged utterance from now on as a tab-separated line into `file` (null: none), tagged;
// for working out rules offline from the measures they look at.
void writeJudgements(std::FILE* file, const std::string& tag);
void writeJudgement(const speech::SphinxDecoder::Judgement& judgement, const std::string& expected,
                    const std::string& source);
// One line of figures; false accepts and the real-time factor only where they were counted.
void report(const std::string& name, const Figures& figures);
// The confusions, most frequent first, one per line.
void reportConfusions(const Figures& figures);

}  // namespace orvoca::bench
