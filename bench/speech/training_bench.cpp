// SPDX-License-Identifier: GPL-3.0-or-later
// What voice training does for a voice: the model is adapted to the training prompts read by a
// synthetic voice, then the bench's command phrases (never among the prompts) and phrases
// outside the grammar, read by the same voice, are recognised before and after.
//
//   training_bench [--strictness N] [--mandarin FOLDER] [--only TEXT]
//
// With --mandarin (a Mandarin model folder as the setting speech/mandarinModel names it), the
// Chinese voices are measured on that model too. --only keeps the voices whose name (with
// " (zh model)" for those) has TEXT.

#include <unistd.h>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "bench/speech/phrase_figures.h"
#include "platform/fake/memory_settings.h"
#include "platform/wav/wav_file.h"
#include "speech/espeak/espeak_voice.h"
#include "speech/pocketsphinx/speech_models.h"
#include "speech/pocketsphinx/sphinx_decoder.h"
#include "speech/training/adaptation_files.h"
#include "speech/training/training_prompts.h"
#include "speech/training/voice_adaptation.h"

namespace {

using namespace orvoca;
using namespace orvoca::bench;
namespace fs = std::filesystem;

struct Variant {
    const char* name;
    std::optional<speech::AdaptationOptions> options;  // nothing: the chosen method
};
using speech::AdaptationMethod;
// The methods compared on the tuning half; the last is the one chosen for the set-up
// (voice_adaptation.h).
const Variant variants[] = {
    {"mllr", speech::AdaptationOptions{1, AdaptationMethod::Transform, 0, 1}},
    {"mllr 2 passes", speech::AdaptationOptions{2, AdaptationMethod::Transform, 0, 1}},
    {"map", speech::AdaptationOptions{1, AdaptationMethod::Map, 0, 1}},
    {"mllr+map", speech::AdaptationOptions{1, AdaptationMethod::TransformThenMap, 0, 1}},
    {"mllr+map tau 20", speech::AdaptationOptions{1, AdaptationMethod::TransformThenMap, 20, 1}},
    {"chosen", std::nullopt},
};

struct Condition {
    const char* name;
    RecognitionLanguage language;
    const char* voice;
    int speed;
    double noise;  // RMS of noise over training and measuring; 0: clean
    bool mandarinModel = false;
};

Samples said(const std::string& text, const Condition& c) {
    return speech::espeakSpeech(text, c.voice, c.speed).value_or(Samples{});
}

Figures heard(const speech::LanguageSetup& setup, const std::vector<std::string>& phrases,
              const std::vector<Sample>& samples, const Condition& c, int strictness) {
    Figures figures;
    auto decoder = speech::SphinxDecoder::open(setup);
    if (!decoder || !decoder->listenForPhrases(phrases, strictness)) return figures;
    unsigned seed = 100;
    for (const Sample& sample : samples) measure(*decoder, sample, c.noise, ++seed, figures);
    return figures;
}

}  // namespace

int main(int argc, char** argv) {
    int strictness = 50;
    std::string mandarin, only;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (std::string(argv[i]) == "--strictness") strictness = std::atoi(argv[i + 1]);
        if (std::string(argv[i]) == "--mandarin") mandarin = argv[i + 1];
        if (std::string(argv[i]) == "--only") only = argv[i + 1];
    }
    const fs::path folder = ORVOCA_SPEECH_PHRASES;
    std::vector<Condition> conditions = {
        {"en slow male", RecognitionLanguage::English, "en-us+m3", 120, 0},
        {"en fast female", RecognitionLanguage::English, "en-us+f2", 210, 0},
        {"en croak", RecognitionLanguage::English, "en-us+croak", 165, 0},
        {"en noisy", RecognitionLanguage::English, "en-us+f2", 175, 1500},
        {"zh slow", RecognitionLanguage::Chinese, "cmn-latn-pinyin+m3", 120, 0},
        {"zh fast female", RecognitionLanguage::Chinese, "cmn-latn-pinyin+f2", 200, 0},
        {"zh noisy", RecognitionLanguage::Chinese, "cmn-latn-pinyin", 160, 1500},
    };
    if (!mandarin.empty()) {
        for (const Condition& c : std::vector<Condition>(conditions)) {
            if (c.language != RecognitionLanguage::Chinese) continue;
            Condition onModel = c;
            onModel.mandarinModel = true;
            conditions.push_back(onModel);
        }
    }
    const fs::path work =
        fs::temp_directory_path() / ("orvoca-training-bench-" + std::to_string(::getpid()));
    std::printf(
        "Trained on the %zu filler prompts; measured on the command phrases, outside phrases and "
        "noise in two halves (tuning, report); strictness %d\n",
        speech::kTrainingPromptCount, strictness);
    // Every voice is synthesised before anything is decoded: espeak-ng's output depends on what
    // it said before (the mapped route reads phrases with it too), and so each voice's audio
    // stays the same whatever is measured and how often.
    struct Voice {
        std::vector<speech::Recording> recordings;
        std::vector<std::string> phrases;
        std::vector<Sample> halves[2];
    };
    std::vector<Voice> voices;
    for (const Condition& c : conditions) {
        const bool english = c.language == RecognitionLanguage::English;
        Voice& voice = voices.emplace_back();
        // Training: the fillers only, so the command phrases measured below are new to it.
        const fs::path conditionFolder =
            work / (std::string(c.name) + (c.mandarinModel ? " m" : ""));
        fs::create_directories(conditionFolder);
        unsigned seed = 1;
        for (const std::string& prompt : speech::trainingPrompts({}, c.language)) {
            Samples audio(4800, 0);
            const Samples speech = said(prompt, c);
            audio.insert(audio.end(), speech.begin(), speech.end());
            audio.insert(audio.end(), 4800, 0);
            if (c.noise > 0) audio = withNoise(audio, c.noise, ++seed);
            const fs::path wav =
                conditionFolder / ("p" + std::to_string(voice.recordings.size()) + ".wav");
            writeWavFile(wav, audio);
            voice.recordings.push_back({wav, prompt});
        }
        voice.phrases = readLines(folder / (english ? "english.txt" : "chinese.txt"));
        const auto outside =
            readLines(folder / (english ? "outside_english.txt" : "outside_chinese.txt"));
        // Two halves: the choices of the adaptation are made on the first, the figures to trust
        // are those of the second. Every phrase stays in the grammar for both.
        for (size_t i = 0; i < voice.phrases.size(); ++i)
            voice.halves[i % 2].push_back({voice.phrases[i], said(voice.phrases[i], c), c.name});
        for (size_t i = 0; i < outside.size(); ++i)
            voice.halves[i % 2].push_back({"", said(outside[i], c), c.name});
        for (unsigned i = 0; i < 6; ++i)
            voice.halves[i % 2].push_back({"", withNoise(Samples(16000, 0), 3000, i), "noise"});
    }

    for (size_t v = 0; v < conditions.size(); ++v) {
        const Condition& c = conditions[v];
        const std::string label = std::string(c.name) + (c.mandarinModel ? " (zh model)" : "");
        if (label.find(only) == std::string::npos) continue;
        const auto& [recordings, phrases, halves] = voices[v];
        const fs::path conditionFolder =
            work / (std::string(c.name) + (c.mandarinModel ? " m" : ""));
        MemorySettings settings;
        if (c.mandarinModel) {
            settings.setValue(Setting::MandarinModel, mandarin);
            settings.setValue(Setting::ChineseRoute, "model");
        }
        auto setup = speech::languageSetup(c.language, settings);
        if (!setup) {
            std::printf("%s: no model\n", c.name);
            return 1;
        }

        Figures before[2];
        for (int h = 0; h < 2; ++h) before[h] = heard(*setup, phrases, halves[h], c, strictness);
        for (const Variant& variant : variants) {
            std::atomic<bool> cancel{false};
            const fs::path adaptation = conditionFolder / variant.name;
            const auto result = speech::adaptVoice(
                *setup, recordings, adaptation, cancel, [](int) {}, variant.options);
            if (!result.done) {
                std::printf("%s %s: adaptation failed: %s\n", c.name, variant.name,
                            result.message.c_str());
                continue;
            }
            auto adapted = *setup;
            std::string problem;
            if (!speech::useAdaptation(adaptation, adapted, problem)) {
                std::printf("%s %s: adaptation not usable %s\n", c.name, variant.name,
                            problem.c_str());
                continue;
            }
            // What the adaptation keeps on disk (the recordings beside it not counted).
            const fs::path kept =
                adapted.adaptedMeans.empty() ? adapted.adaptation : adapted.adaptedMeans;
            std::printf("%-26s %-16s %5.0f kB", label.c_str(), variant.name,
                        double(fs::file_size(kept)) / 1000);
            for (int h = 0; h < 2; ++h) {
                const Figures after = heard(adapted, phrases, halves[h], c, strictness);
                std::printf(
                    " | %s: accuracy %5.1f -> %5.1f %%, false accepts %4.1f -> %4.1f %%, errors %d "
                    "-> %d",
                    h == 0 ? "tuning" : "report", before[h].accuracy(), after.accuracy(),
                    before[h].falseAcceptRate(), after.falseAcceptRate(),
                    before[h].inGrammar - before[h].correct, after.inGrammar - after.correct);
            }
            std::printf("\n");
            std::fflush(stdout);
        }
    }
    std::error_code error;
    fs::remove_all(work, error);
    return 0;
}
