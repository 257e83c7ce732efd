// SPDX-License-Identifier: GPL-3.0-or-later
// Speech recognizer measurements over synthesised or recorded phrases.
//
//   speech_bench                          the phrase sets in bench/speech/phrases, synthesised
//   speech_bench --language zh|en --phrases FILE --wavs FOLDER
//                                         a phrase list and WAV files named "<phrase>.wav"
//                                         (any suffix after the phrase: "<phrase>#2.wav")
//   --strictness N                        rejection strictness 0..100 (default 50)
//
// Latency is the time from the end of speech to the result, as a live run would see it: the
// audio that still has to arrive after the speech (the end-of-speech window) plus the time to
// decode the step that completes the utterance. The real-time factor is decoding time over
// audio time, on one thread.

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "bench/speech/phrase_figures.h"
#include "platform/fake/memory_settings.h"
#include "platform/linux/speech/espeak_voice.h"
#include "platform/linux/speech/speech_models.h"
#include "platform/linux/speech/sphinx_decoder.h"
#include "platform/linux/speech/wav_file.h"

namespace {

using namespace orvoca;
using namespace orvoca::bench;
int strictness = 50;

std::unique_ptr<speech::SphinxDecoder> decoderFor(RecognitionLanguage language,
                                                  const std::vector<std::string>& phrases) {
    MemorySettings settings;
    auto setup = speech::languageSetup(language, settings);
    if (!setup) return nullptr;
    auto decoder = speech::SphinxDecoder::open(*setup);
    if (decoder) decoder->listenForPhrases(phrases, strictness);
    return decoder;
}

Samples noiseOnly(unsigned seed) {
    return withNoise(Samples(16000, 0), 3000, seed);
}

int synthesisedSets() {
    const std::filesystem::path folder = ORVOCA_SPEECH_PHRASES;
    struct Set {
        const char* name;
        RecognitionLanguage language;
        const char* phrases;
        const char* outside;
        std::vector<const char*> voices;
    };
    const std::vector<Set> sets = {
        {"English",
         RecognitionLanguage::English,
         "english.txt",
         "outside_english.txt",
         {"en-us", "en-us+m3", "en-us+f2"}},
        {"Chinese",
         RecognitionLanguage::Chinese,
         "chinese.txt",
         "outside_chinese.txt",
         {"cmn-latn-pinyin", "cmn-latn-pinyin+m3", "cmn-latn-pinyin+f2"}}};
    std::printf("Synthesised: voices x speeds 140/175 x (clean, noise at about 20 dB SNR)\n");
    for (const Set& set : sets) {
        const auto phrases = readLines(folder / set.phrases);
        auto decoder = decoderFor(set.language, phrases);
        if (!decoder) {
            std::printf("%s: no model\n", set.name);
            return 1;
        }
        std::vector<Sample> samples;
        for (const char* voice : set.voices) {
            for (int speed : {140, 175}) {
                for (const auto& p : phrases)
                    samples.push_back(
                        {p, speech::espeakSpeech(p, voice, speed).value_or(Samples{})});
                for (const auto& p : readLines(folder / set.outside))
                    samples.push_back(
                        {"", speech::espeakSpeech(p, voice, speed).value_or(Samples{})});
            }
        }
        for (unsigned i = 0; i < 10; ++i) samples.push_back({"", noiseOnly(i)});
        Figures figures;
        unsigned seed = 0;
        for (const Sample& sample : samples) {
            measure(*decoder, sample, 0, 0, figures);
            measure(*decoder, sample, 300, ++seed, figures);
        }
        report(set.name, figures);
    }
    return 0;
}

int recordedSet(RecognitionLanguage language, const std::string& phraseFile,
                const std::filesystem::path& wavs) {
    const auto phrases = readLines(phraseFile);
    auto decoder = decoderFor(language, phrases);
    if (!decoder) {
        std::printf("no model\n");
        return 1;
    }
    Figures figures;
    for (const auto& entry : std::filesystem::directory_iterator(wavs)) {
        if (entry.path().extension() != ".wav") continue;
        std::string name = entry.path().stem().string();
        name = name.substr(0, name.find('#'));
        auto audio = speech::readWavFile(entry.path());
        if (!audio) continue;
        const bool listed = std::find(phrases.begin(), phrases.end(), name) != phrases.end();
        measure(*decoder, {listed ? name : "", *audio}, 0, 0, figures);
    }
    report(language == RecognitionLanguage::Chinese ? "Chinese" : "English", figures);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    std::string language, phraseFile, wavs;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string option = argv[i];
        if (option == "--language") language = argv[i + 1];
        if (option == "--phrases") phraseFile = argv[i + 1];
        if (option == "--wavs") wavs = argv[i + 1];
        if (option == "--strictness") strictness = std::atoi(argv[i + 1]);
    }
    if (phraseFile.empty()) return synthesisedSets();
    return recordedSet(
        language == "en" ? RecognitionLanguage::English : RecognitionLanguage::Chinese, phraseFile,
        wavs);
}
