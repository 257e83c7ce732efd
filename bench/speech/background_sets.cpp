// SPDX-License-Identifier: GPL-3.0-or-later
#include "bench/speech/background_sets.h"

#include <unistd.h>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "platform/wav/wav_file.h"
#include "speech/espeak/espeak_voice.h"

namespace orvoca::bench {
namespace {

constexpr size_t kRate = 16000;
// Whole-number arithmetic: 16000 * 7 / 10 gives 11200 samples.
constexpr size_t kLeadIn = kRate * 7 / 10;

// Covers `from` up to but not including `to`; an empty span gives 0 instead of dividing by zero.
double rms(const Samples& s, size_t from, size_t to) {
    double sum = 0;
    for (size_t i = from; i < to; ++i) sum += double(s[i]) * s[i];
    return to > from ? std::sqrt(sum / double(to - from)) : 0;
}

// Where the speech proper begins: the first sample above the level speechEnd looks for.
size_t speechStart(const Samples& s, size_t end) {
    // If nothing is louder than 500 this returns `end`, so the span measured from it is empty.
    size_t at = 0;
    while (at < end && std::abs(s[at]) <= 500) ++at;
    return at;
}

}  // namespace

Samples babble(const std::vector<std::string>& lines, const std::vector<std::string>& voices,
               double seconds) {
    const auto length = static_cast<size_t>(seconds * kRate);
    std::vector<double> sum(length, 0.0);
    for (size_t v = 0; v < voices.size(); ++v) {
        Samples talk;
        for (size_t line = v * 5; talk.size() < length; ++line) {
            auto said = speech::espeakSpeech(lines[line % lines.size()], voices[v], 165);
            // An empty phrase would never lengthen `talk`, so the loop could run for ever; one
            // failure gives up the whole babble.
            if (!said || said->empty()) return {};
            talk.insert(talk.end(), said->begin(), said->end());
        }
        // Summed as doubles, since voices added together can exceed 16 bits; what a voice says
        // past `length` is dropped.
        for (size_t i = 0; i < length; ++i) sum[i] += talk[i];
    }
    Samples mixed(length);
    const double peak = std::max(
        1.0, *std::max_element(sum.begin(), sum.end(),
                               [](double a, double b) { return std::abs(a) < std::abs(b); }));
    const double scale = std::min(1.0, 30000.0 / std::abs(peak));
    for (size_t i = 0; i < length; ++i) mixed[i] = static_cast<int16_t>(sum[i] * scale);
    return mixed;
}

Samples soxNoise(const std::string& kind, double seconds) {
    // The process id keeps benches running at the same time off each other's file.
    const auto path = std::filesystem::temp_directory_path() /
                      ("orvoca-bench-" + kind + "-" + std::to_string(::getpid()) + ".wav");
    const std::string command = "sox -q -R -n -r 16000 -b 16 -c 1 -e signed-integer '" +
                                path.string() + "' synth " + std::to_string(seconds) + " " + kind +
                                " vol 0.5";
    // A shell that cannot find sox also returns a nonzero status.
    if (std::system(command.c_str()) != 0) return {};
    auto noise = readWavFile(path);
    // With an error code `remove` does not throw, so a file left behind does not lose the noise
    // already read.
    std::error_code ignored;
    std::filesystem::remove(path, ignored);
    return noise.value_or(Samples{});
}

Sample overBackground(const std::string& expected, const Samples& speech, const Samples& background,
                      size_t offset, double snr, const std::string& source) {
    Sample sample{expected, Samples(kLeadIn, 0), source};
    sample.speech.insert(sample.speech.end(), speech.begin(), speech.end());
    // Searched after the lead-in is in place, so `end` counts those 11200 samples too.
    const size_t end = speechEnd(sample.speech);
    sample.end = end;
    const double level = rms(sample.speech, speechStart(sample.speech, end), end);
    if (background.empty()) return sample;
    // The floor of 1 keeps a silent background from dividing by zero.
    const double backgroundLevel = std::max(1.0, rms(background, 0, background.size()));
    // Speech at 2000, background at 1000 and 10 dB give 2000 / 1000 / 3.16 = 0.63, which brings
    // the background to about 632.
    const double scale = level / backgroundLevel / std::pow(10.0, snr / 20);
    // The background goes on through the quiet before and after that measure() adds.
    const size_t heard = sample.speech.size() + kRate * 13 / 10;
    sample.background.resize(heard);
    // A background shorter than needed repeats from its start; clamping keeps loud samples within
    // 16 bits.
    for (size_t i = 0; i < heard; ++i)
        sample.background[i] = static_cast<int16_t>(
            std::clamp(background[(offset + i) % background.size()] * scale, -32768.0, 32767.0));
    return sample;
}

}  // namespace orvoca::bench
