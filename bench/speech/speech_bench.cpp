// SPDX-License-Identifier: GPL-3.0-or-later
// Speech recognizer measurements over synthesised or recorded phrases.
//
//   speech_bench                          the phrase sets in bench/speech/phrases, synthesised
//   speech_bench --language zh|en --phrases FILE --wavs FOLDER
//                                         a phrase list and WAV files named "<phrase>.wav"
//                                         (any suffix after the phrase: "<phrase>#2.wav")
//   --strictness N                        rejection strictness 0..100 (default 50)
//   --route mapped|tdt|ptm|mapped+tdt|mapped+ptm|program
//                                         how Chinese is recognised: Mandarin phones mapped onto
//                                         the English model, one of the two Mandarin models in
//                                         ../shared/models/zh, a pair that must agree, or what the
//                                         program would choose (default: every route in turn)
//   --memory                              resident memory after loading each route's decoders
//   --confusions                          after each line, what was heard instead of each
//                                         phrase that was not recognised, and how often
//   --language zh|en                      without --phrases: only that language's synthesised set
//   --set tune|report|all                 the synthesised voices to use: the one the thresholds
//                                         were tuned on, the two they never saw, or all three
//   --rooms                               phrases over babble (four other voices talking) at 30,
//                                         20 and 10 dB, out-of-grammar sentences in white and pink
//                                         noise at 5 dB and over babble at 20 and 10 dB, babble
//                                         alone (8 pieces of 20 s), with the voices of --set (the
//                                         babble's voices and lines differ between tune and report
//                                         too); the real recordings of ../shared/speech (real-zh:
//                                         Mandarin talk, none a command; real-en-words: command
//                                         words with the full and the half list) in order,
//                                         shuffled and each clip alone
//   --from-first-sample                   the recordings of --real and --rooms heard from their
//                                         first sample, as a file source hears them, rather than
//                                         after the 0.3 s of silence every sample gets
//   --every-measure                       measure every phrase found against the phone loop, also
//                                         one that other rules turn down (slower; same results)
//   --judgements FILE                     every judged utterance, of the synthesised sets and of
//                                         --wavs runs, as a tab-separated line (set, voice or
//                                         file, expected, phrase found, rule that rejected it or
//                                         "accepted", confidence, surround, its frames, the
//                                         syllables the phone loop heard over a Chinese phrase
//                                         ("-" where another rule turned the phrase down before
//                                         the phone loop was needed), seconds per phone, voiced
//                                         seconds, phones, voice beside, quiet before, level
//                                         and spread around)
//
// Every set is heard twice by one recognizer: grouped (voice by voice, clean before noisy, as a
// user speaks) and shuffled; the result of an utterance must not depend on what came before.
//
// Latency is the time from the end of speech (phrase_figures.h, speechEnd) to the result, as a
// live run would see it: the audio arrives at its real pace and each step is decoded once it has
// arrived and the steps before it are done, so the end-of-speech window counts and so does audio
// decoded late. The real-time factor is decoding time over audio time, on one thread.

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <numeric>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "bench/speech/background_sets.h"
#include "bench/speech/phrase_figures.h"
#include "platform/fake/memory_settings.h"
#include "platform/wav/wav_file.h"
#include "speech/espeak/espeak_voice.h"
#include "speech/pocketsphinx/speech_models.h"
#include "speech/pocketsphinx/sphinx_decoder.h"

namespace {

using namespace orvoca;
using namespace orvoca::bench;
int strictness = 50;
std::string route_ = "program";
bool confusions = false;
bool everyMeasure = false;
bool fromFirstSample = false;
// The decoders of a route: one, or two that must agree on the phrase.
using Route = std::vector<std::unique_ptr<speech::SphinxDecoder>>;

void measure(Route& route, const Sample& sample, double noiseRms, unsigned seed, Figures& figures,
             Figures& shortFigures) {
    std::vector<speech::SphinxDecoder*> decoders;
    for (auto& decoder : route) decoders.push_back(decoder.get());
    bench::measure(decoders, sample, noiseRms, seed, figures, &shortFigures);
}

const std::filesystem::path kMandarinModels = ORVOCA_MANDARIN_MODELS;

// A Mandarin model of ../shared/models/zh with the shared dictionary and language model.
std::optional<speech::LanguageSetup> mandarinSetup(const char* model) {
    speech::ModelFiles files{kMandarinModels / model, kMandarinModels / "mandarin_notone.dic",
                             kMandarinModels / "gigatdt.5000.DMP"};
    std::error_code error;
    if (!std::filesystem::is_directory(files.acousticModel, error)) return std::nullopt;
    speech::LanguageSetup setup;
    setup.files = files;
    setup.mandarinModel = true;
    setup.dictation = true;
    setup.sampleRate = speech::modelSampleRate(files.acousticModel);
    return setup;
}

std::optional<speech::LanguageSetup> setupFor(RecognitionLanguage language,
                                              const std::string& part) {
    MemorySettings settings;
    if (part == "program") return speech::languageSetup(language, settings);
    if (part == "tdt") return mandarinSetup("tdt_sc_8k");
    if (part == "ptm") return mandarinSetup("mandarin_ptm3_notone_3s_8k.cd_ptm_5000");
    return speech::languageSetup(language, settings.value(Setting::EnglishModel), "");
}

// "mapped+tdt": the decoders of each part, listening for the phrases; empty when one is missing.
Route routeFor(RecognitionLanguage language, const std::string& route,
               const std::vector<std::string>& phrases) {
    Route decoders;
    for (size_t from = 0; from <= route.size();) {
        const size_t plus = std::min(route.find('+', from), route.size());
        auto setup = setupFor(language, route.substr(from, plus - from));
        auto decoder = setup ? speech::SphinxDecoder::open(*setup) : nullptr;
        if (!decoder || !decoder->listenForPhrases(phrases, strictness)) return {};
        decoder->measureEveryPhrase(everyMeasure);
        decoders.push_back(std::move(decoder));
        from = plus + 1;
    }
    return decoders;
}

Samples noiseOnly(unsigned seed) {
    return withNoise(Samples(16000, 0), 3000, seed);
}

// The samples' indices in their own order.
std::vector<size_t> inOrder(const std::vector<Sample>& samples) {
    std::vector<size_t> order(samples.size());
    std::iota(order.begin(), order.end(), size_t{0});
    return order;
}

// One recognizer hears every sample clean and noisy, in the given order. A sample gets the same
// noise in every order, so that orders differ in nothing but the order.
void hearAll(Route& route, const std::vector<Sample>& samples, const std::vector<size_t>& order,
             const std::string& name, bool shortLine = true) {
    Figures figures, shortFigures;
    for (size_t index : order) {
        measure(route, samples[index], 0, 0, figures, shortFigures);
        measure(route, samples[index], 300, unsigned(index) + 1, figures, shortFigures);
    }
    report(name, figures);
    if (confusions) reportConfusions(figures);
    if (shortLine) report(name + ", short phrases", shortFigures);
}

// The words of a phrase: Chinese character by character, English at its spaces.
std::vector<std::string> wordsOf(const std::string& phrase) {
    std::vector<std::string> words;
    for (size_t at = 0; at < phrase.size();) {
        const auto lead = static_cast<unsigned char>(phrase[at]);
        size_t length = lead >= 0xf0 ? 4 : lead >= 0xe0 ? 3 : lead >= 0xc0 ? 2 : 1;
        if (lead < 0x80) length = std::min(phrase.find(' ', at), phrase.size()) - at;
        if (length > 0) words.push_back(phrase.substr(at, length));
        at += std::max<size_t>(length, 1);
        while (at < phrase.size() && phrase[at] == ' ') ++at;
    }
    return words;
}

// Short phrases as people also say them: slowly, quickly, and word by word with a short pause
// (0.15 s, less than the end-of-speech window) between the words.
std::vector<Sample> shortPhrasesAtOtherPaces(const std::vector<std::string>& phrases,
                                             const std::vector<const char*>& voices) {
    std::vector<Sample> samples;
    for (const char* voice : voices) {
        for (const auto& p : phrases) {
            if (!isShortPhrase(p)) continue;
            for (int speed : {100, 220}) {
                samples.push_back({p, speech::espeakSpeech(p, voice, speed).value_or(Samples{}),
                                   std::string(voice) + " " + std::to_string(speed)});
            }
            Samples spaced;
            for (const std::string& word : wordsOf(p)) {
                const Samples said = speech::espeakSpeech(word, voice, 140).value_or(Samples{});
                const size_t end = speechEnd(said);
                size_t start = 0;
                while (start < end && std::abs(said[start]) <= 500) ++start;
                if (!spaced.empty()) spaced.insert(spaced.end(), 2400, 0);
                spaced.insert(spaced.end(),
                              said.begin() + long(start) - long(std::min<size_t>(start, 320)),
                              said.begin() + long(std::min(said.size(), end + 320)));
            }
            samples.push_back({p, spaced, std::string(voice) + " word by word"});
        }
    }
    return samples;
}

// Talk that is not a command (a phone call, a colleague): a language's talk said as one
// continuous paragraph by each voice at each pace, clean and in noise, heard without a break by
// one recognizer listening for the phrase list. Every result is a command fired; each is shown
// with the measures the rejection rules looked at.
void longTalk(Route& route, const std::string& paragraph, const std::vector<const char*>& voices,
              const std::string& name) {
    double seconds = 0;
    int fired = 0;
    unsigned seed = 100;
    for (const char* voice : voices) {
        for (int speed : {140, 175}) {
            for (double noise : {0.0, 300.0}) {
                Samples audio = speech::espeakSpeech(paragraph, voice, speed).value_or(Samples{});
                audio.insert(audio.end(), 8000, 0);
                if (noise > 0) audio = withNoise(audio, noise, ++seed);
                const std::string source = std::string(voice) + " " + std::to_string(speed) +
                                           (noise > 0 ? " noisy" : " clean");
                for (size_t at = 0; at < audio.size(); at += 512) {
                    auto text = route[0]->process(audio.data() + at,
                                                  std::min<size_t>(512, audio.size() - at));
                    if (!text) continue;
                    const auto& j = route[0]->lastJudgement();
                    writeJudgement(j, "", source);
                    if (text->empty()) continue;
                    ++fired;
                    std::printf(
                        "    fired %s at %.1f s of %s: confidence %.1f, surround %.1f "
                        "(%d frames), %.3f s per phone (%d), voiced %.2f s (%.2f s beside it), "
                        "%.2f s quiet before\n",
                        text->c_str(), seconds + double(at) / 16000, source.c_str(), j.confidence,
                        j.surround, j.surroundFrames, j.secondsPerPhone, j.phones, j.voicedSeconds,
                        j.voicedOutside, std::min(j.quietBefore, 99.0));
                }
                route[0]->reset();
                seconds += double(audio.size()) / 16000;
            }
        }
    }
    std::printf("%-34s %d commands fired in %.1f minutes of talk: %.1f per hour\n", name.c_str(),
                fired, seconds / 60, fired * 3600 / seconds);
}

// The voices of a set that --set picks: the first (tuned on), the others (never tuned on), all.
std::string voiceSet = "all";
std::vector<const char*> voicesOf(const std::vector<const char*>& voices) {
    if (voiceSet == "tune") return {voices.front()};
    if (voiceSet == "report") return {voices.begin() + 1, voices.end()};
    return voices;
}

std::FILE* judgements = nullptr;

int synthesisedSets(const std::vector<std::string>& routes, const std::string& language) {
    const std::filesystem::path folder = ORVOCA_SPEECH_PHRASES;
    struct Set {
        const char* name;
        RecognitionLanguage language;
        const char* phrases;
        const char* outside;
        const char* talk;
        std::vector<const char*> voices;
    };
    // The first voice of each language is the one the thresholds were tuned on.
    const std::vector<Set> sets = {
        {"English",
         RecognitionLanguage::English,
         "english.txt",
         "outside_english.txt",
         "talk_english.txt",
         {"en-us", "en-us+m3", "en-us+f2"}},
        {"Chinese",
         RecognitionLanguage::Chinese,
         "chinese.txt",
         "outside_chinese.txt",
         "talk_chinese.txt",
         {"cmn-latn-pinyin", "cmn-latn-pinyin+m3", "cmn-latn-pinyin+f2"}}};
    std::printf("Synthesised (%s voices): speeds 140/175 x (clean, noise at about 20 dB SNR)\n",
                voiceSet.c_str());
    for (const Set& set : sets) {
        if (!language.empty() &&
            (language == "en") != (set.language == RecognitionLanguage::English))
            continue;
        const auto phrases = readLines(folder / set.phrases);
        std::vector<Sample> samples;
        for (const char* voice : voicesOf(set.voices)) {
            for (int speed : {140, 175}) {
                const std::string source = std::string(voice) + " " + std::to_string(speed);
                for (const auto& p : phrases)
                    samples.push_back(
                        {p, speech::espeakSpeech(p, voice, speed).value_or(Samples{}), source});
                for (const auto& p : readLines(folder / set.outside))
                    samples.push_back(
                        {"", speech::espeakSpeech(p, voice, speed).value_or(Samples{}), source});
            }
        }
        for (unsigned i = 0; i < 10; ++i) samples.push_back({"", noiseOnly(i), "noise"});
        std::vector<size_t> grouped = inOrder(samples);
        std::vector<size_t> shuffled = grouped;
        std::shuffle(shuffled.begin(), shuffled.end(), std::mt19937(11));
        const bool english = set.language == RecognitionLanguage::English;
        for (const std::string& route : routes) {
            if (english && route != routes.front()) continue;
            const std::string name = std::string(set.name) + (english ? "" : " " + route);
            for (const auto* order : {&grouped, &shuffled}) {
                Route decoders = routeFor(set.language, english ? "program" : route, phrases);
                if (decoders.empty()) {
                    std::printf("%s: no model\n", name.c_str());
                    break;
                }
                const std::string orderName =
                    name + (order == &grouped ? ", grouped" : ", shuffled");
                writeJudgements(judgements, orderName);
                hearAll(decoders, samples, *order, orderName);
            }
            Route decoders = routeFor(set.language, english ? "program" : route, phrases);
            if (decoders.empty()) continue;
            const std::string pacedName = name + ", short phrases slow/fast/word by word";
            writeJudgements(judgements, pacedName);
            const auto paced = shortPhrasesAtOtherPaces(phrases, voicesOf(set.voices));
            hearAll(decoders, paced, inOrder(paced), pacedName, false);
            // A pair fires only what both hear at once; the long talk is measured on single routes.
            decoders = routeFor(set.language, english ? "program" : route, phrases);
            if (decoders.size() != 1) continue;
            // Each language's talk, said by that language's voices.
            for (const Set& each : sets) {
                std::string paragraph;
                for (const auto& sentence : readLines(folder / each.talk))
                    paragraph += sentence + (sentence[0] & 0x80 ? "。" : ". ");
                const std::string talkName = name + ", " + each.name + " talk";
                writeJudgements(judgements, talkName);
                longTalk(decoders, paragraph, voicesOf(each.voices), talkName);
            }
        }
    }
    return 0;
}

int recordedSet(RecognitionLanguage language, const std::string& phraseFile,
                const std::filesystem::path& wavs) {
    const auto phrases = readLines(phraseFile);
    Route route = routeFor(language, route_, phrases);
    if (route.empty()) {
        std::printf("no model\n");
        return 1;
    }
    const std::string name =
        language == RecognitionLanguage::Chinese ? "Chinese " + route_ : "English";
    writeJudgements(judgements, name + ", " + wavs.filename().string());
    Figures figures, shortFigures;
    for (const auto& entry : std::filesystem::directory_iterator(wavs)) {
        if (entry.path().extension() != ".wav") continue;
        std::string said = entry.path().stem().string();
        said = said.substr(0, said.find('#'));
        auto audio = readWavFile(entry.path());
        if (!audio) continue;
        const bool listed = std::find(phrases.begin(), phrases.end(), said) != phrases.end();
        measure(route, {listed ? said : "", *audio, entry.path().filename().string()}, 0, 0,
                figures, shortFigures);
    }
    report(name, figures);
    if (confusions) reportConfusions(figures);
    report(name + ", short phrases", shortFigures);
    return 0;
}

const std::filesystem::path kSharedSpeech = ORVOCA_SHARED_SPEECH;

// One recognizer hears the samples in this order; one line.
void hearInOrder(Route& route, const std::vector<Sample>& samples, const std::vector<size_t>& order,
                 const std::string& name) {
    Figures figures, shortFigures;
    writeJudgements(judgements, name);
    for (size_t index : order) measure(route, samples[index], 0, 0, figures, shortFigures);
    report(name, figures);
    if (confusions) reportConfusions(figures);
}

// In their order, shuffled, and each sample heard by a recognizer of its own.
void hearEveryWay(RecognitionLanguage language, const std::vector<std::string>& phrases,
                  const std::vector<Sample>& samples, const std::string& name) {
    Route route = routeFor(language, route_, phrases);
    if (route.empty()) {
        std::printf("%s: no model\n", name.c_str());
        return;
    }
    std::vector<size_t> order = inOrder(samples);
    hearInOrder(route, samples, order, name + ", in order");
    std::shuffle(order.begin(), order.end(), std::mt19937(7));
    hearInOrder(route, samples, order, name + ", shuffled");
    Figures figures, shortFigures;
    writeJudgements(judgements, name + ", each alone");
    for (const Sample& sample : samples) {
        Route alone = routeFor(language, route_, phrases);
        measure(alone, sample, 0, 0, figures, shortFigures);
    }
    report(name + ", each alone", figures);
}

// The WAV files of a folder, named "<phrase>#....wav"; a phrase not in the list is out of it.
std::vector<Sample> recordings(const std::filesystem::path& folder,
                               const std::vector<std::string>& phrases) {
    std::vector<std::filesystem::path> files;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error))
        if (entry.path().extension() == ".wav") files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    std::vector<Sample> samples;
    for (const auto& file : files) {
        std::string said = file.stem().string();
        said = said.substr(0, said.find('#'));
        auto audio = readWavFile(file);
        if (!audio) continue;
        const bool listed = std::find(phrases.begin(), phrases.end(), said) != phrases.end();
        samples.push_back({listed ? said : "", *audio, file.filename().string()});
        if (fromFirstSample) samples.back().leadIn = 0;
    }
    return samples;
}

constexpr size_t kBabbleAlonePieces = 8;
constexpr size_t kBabbleAloneSeconds = 20;

// The speakers of real-en-words the rules were tuned on; the others are for reporting.
const std::vector<std::string> kTuneSpeakers = {"fsdd_jackson", "fsdd_lucas", "sc_893705bb"};

// The recordings ("<word>#<speaker>-<n>.wav") of the speakers of a set: tune, report or all.
std::vector<Sample> ofSpeakers(std::vector<Sample> samples, const std::string& set) {
    if (set != "tune" && set != "report") return samples;
    std::erase_if(samples, [&](const Sample& sample) {
        const size_t from = sample.source.find('#') + 1;
        const std::string speaker = sample.source.substr(from, sample.source.rfind('-') - from);
        const bool tuned =
            std::find(kTuneSpeakers.begin(), kTuneSpeakers.end(), speaker) != kTuneSpeakers.end();
        return tuned != (set == "tune");
    });
    return samples;
}

// Debian's pocketsphinx-testdata: five recorded phrases of playing cards ("five five" among
// them) as the phrase list, its read sentences and other recordings out of grammar.
void realPhrases() {
    const std::filesystem::path data = "/usr/share/pocketsphinx/test/data";
    std::vector<std::string> phrases;
    std::vector<Sample> samples;
    for (const std::string& line : readLines(data / "cards/cards.transcription")) {
        // "<s> five five  </s> (004)"
        const size_t open = line.find("<s>"), close = line.find("</s>"), id = line.find('(');
        if (open == std::string::npos || close == std::string::npos || id == std::string::npos)
            continue;
        std::istringstream words(line.substr(open + 3, close - open - 3));
        std::string phrase;
        for (std::string word; words >> word;) phrase += (phrase.empty() ? "" : " ") + word;
        const std::string name = line.substr(id + 1, line.find(')', id) - id - 1);
        auto audio = readWavFile(data / "cards" / (name + ".wav"));
        if (!audio) continue;
        phrases.push_back(phrase);
        samples.push_back({phrase, *audio, "cards " + name});
    }
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(data / "librivox", error)) {
        if (entry.path().extension() != ".wav") continue;
        if (auto audio = readWavFile(entry.path()))
            samples.push_back({"", *audio, entry.path().filename().string()});
    }
    for (const char* raw : {"goforward.raw", "numbers.raw", "something.raw"}) {
        std::ifstream file(data / raw, std::ios::binary);
        Samples audio;
        for (char bytes[2]; file.read(bytes, 2);)
            audio.push_back(static_cast<int16_t>(uint8_t(bytes[0]) | uint8_t(bytes[1]) << 8));
        if (!audio.empty()) samples.push_back({"", audio, raw});
    }
    if (phrases.empty()) {
        std::printf(
            "English real phrases: no recordings in %s (Debian package "
            "pocketsphinx-testdata)\n",
            data.c_str());
        return;
    }
    hearEveryWay(RecognitionLanguage::English, phrases, samples,
                 "English real phrases (pocketsphinx-testdata)");
}

// The real recordings of ../shared/speech, each set in order, shuffled and each clip alone.
int realRecordings(const std::string& language) {
    const std::filesystem::path folder = ORVOCA_SPEECH_PHRASES;
    if (language.empty() || language == "zh") {
        const auto phrases = readLines(folder / "chinese.txt");
        auto samples = recordings(kSharedSpeech / "real-zh", phrases);
        // Two pure tones: never a phrase.
        Samples tones(16000);
        for (size_t i = 0; i < tones.size(); ++i)
            tones[i] = static_cast<int16_t>(6000 * std::sin(2 * M_PI * 440 * double(i) / 16000) +
                                            4000 * std::sin(2 * M_PI * 660 * double(i) / 16000));
        samples.push_back({"", tones, "two tones"});
        hearEveryWay(RecognitionLanguage::Chinese, phrases, samples, "Chinese real-zh + tones");
    }
    if (language.empty() || language == "en") {
        const std::filesystem::path words = kSharedSpeech / "real-en-words";
        for (const char* list : {"phrases.txt", "phrases-half.txt"}) {
            const auto phrases = readLines(words / list);
            if (phrases.empty()) continue;
            hearEveryWay(RecognitionLanguage::English, phrases,
                         ofSpeakers(recordings(words, phrases), voiceSet),
                         std::string("English real words (") + voiceSet + " speakers), " + list);
        }
        realPhrases();
    }
    return 0;
}

int rooms(const std::string& language) {
    const std::filesystem::path folder = ORVOCA_SPEECH_PHRASES;
    struct Room {
        const char* name;
        RecognitionLanguage language;
        const char* phrases;
        const char* outside;
        const char* talk;
        std::vector<const char*> voices;
        // The babble's voices: those tuned on, those never tuned on.
        std::vector<std::string> tuneBabble, reportBabble;
    };
    const std::vector<Room> roomsOf = {
        {"English",
         RecognitionLanguage::English,
         "english.txt",
         "outside_english.txt",
         "talk_english.txt",
         {"en-us", "en-us+m3", "en-us+f2"},
         {"en-us+m1", "en-us+f1", "en-us+m4", "en-us+f4"},
         {"en-us+m6", "en-us+f3", "en-us+m7", "en-us+f5"}},
        {"Chinese",
         RecognitionLanguage::Chinese,
         "chinese.txt",
         "outside_chinese.txt",
         "talk_chinese.txt",
         {"cmn-latn-pinyin", "cmn-latn-pinyin+m3", "cmn-latn-pinyin+f2"},
         {"cmn-latn-pinyin+m1", "cmn-latn-pinyin+f1", "cmn-latn-pinyin+m4", "cmn-latn-pinyin+f4"},
         {"cmn-latn-pinyin+m6", "cmn-latn-pinyin+f3", "cmn-latn-pinyin+m7", "cmn-latn-pinyin+f5"}}};
    const Samples white = soxNoise("whitenoise", 20), pink = soxNoise("pinknoise", 20);
    std::printf("Rooms (%s voices and babble), speed 160\n", voiceSet.c_str());
    for (const Room& room : roomsOf) {
        if (!language.empty() &&
            (language == "en") != (room.language == RecognitionLanguage::English))
            continue;
        const auto phrases = readLines(folder / room.phrases);
        // Tuning babble says the even talk lines, the report babble the odd ones.
        const auto talk = readLines(folder / room.talk);
        std::vector<std::string> tuneLines, reportLines;
        for (size_t i = 0; i < talk.size(); ++i)
            (i % 2 ? reportLines : tuneLines).push_back(talk[i]);
        const bool tune = voiceSet == "tune";
        const Samples voices =
            babble(tune ? tuneLines : reportLines, tune ? room.tuneBabble : room.reportBabble, 30);
        if (voices.empty() || white.empty() || pink.empty()) {
            std::printf("%s: no babble or noise (espeak-ng voices, sox) %zu %zu %zu\n", room.name,
                        voices.size(), white.size(), pink.size());
            continue;
        }
        Route route = routeFor(room.language, route_, phrases);
        if (route.empty()) {
            std::printf("%s: no model\n", room.name);
            continue;
        }
        std::vector<std::pair<std::string, Samples>> said, outside;
        for (const char* voice : voicesOf(room.voices)) {
            for (const auto& p : phrases)
                said.emplace_back(p, speech::espeakSpeech(p, voice, 160).value_or(Samples{}));
            for (const auto& p : readLines(folder / room.outside))
                outside.emplace_back(voice,
                                     speech::espeakSpeech(p, voice, 160).value_or(Samples{}));
        }
        for (double snr : {30.0, 20.0, 10.0}) {
            std::vector<Sample> samples;
            size_t offset = 0;
            for (const auto& [phrase, speech] : said) {
                samples.push_back(overBackground(phrase, speech, voices, offset, snr, "babble"));
                offset += 37 * 1601;
            }
            char name[64];
            std::snprintf(name, sizeof name, "%s babble %.0f dB", room.name, snr);
            hearInOrder(route, samples, inOrder(samples), name);
        }
        // Babble alone, at the level it has at 10 dB under the phrases, in pieces long enough
        // for the recognizer to end an utterance in them (over babble it rarely hears a pause).
        const Samples longVoices =
            babble(tune ? tuneLines : reportLines, tune ? room.tuneBabble : room.reportBabble,
                   double(kBabbleAlonePieces * kBabbleAloneSeconds));
        std::vector<Sample> alone;
        for (size_t piece = 0; piece < kBabbleAlonePieces; ++piece) {
            Samples level = said[piece].second;
            level.resize(level.size() + kBabbleAloneSeconds * 16000, 0);
            Sample sample = overBackground("", level, longVoices,
                                           piece * kBabbleAloneSeconds * 16000, 10, "babble alone");
            std::fill(sample.speech.begin(), sample.speech.end(), int16_t{0});
            sample.end = 0;
            alone.push_back(std::move(sample));
        }
        hearInOrder(route, alone, inOrder(alone), std::string(room.name) + " babble alone");
        for (const auto& [noise, noiseName] :
             {std::pair{&white, "white"}, std::pair{&pink, "pink"}}) {
            std::vector<Sample> samples;
            size_t offset = 0;
            for (const auto& [voice, speech] : outside) {
                samples.push_back(overBackground("", speech, *noise, offset, 5, noiseName));
                offset += 16000 * 3 + 123;
            }
            hearInOrder(route, samples, inOrder(samples),
                        std::string(room.name) + " out of grammar, " + noiseName + " 5 dB");
        }
        // Talk over other people talking: a sentence said louder than the room is no command.
        for (double snr : {20.0, 10.0}) {
            std::vector<Sample> samples;
            size_t offset = 0;
            for (const auto& [voice, speech] : outside) {
                samples.push_back(overBackground("", speech, voices, offset, snr, "babble"));
                offset += 37 * 1601;
            }
            char name[64];
            std::snprintf(name, sizeof name, "%s out of grammar, babble %.0f dB", room.name, snr);
            hearInOrder(route, samples, inOrder(samples), name);
        }
    }
    return realRecordings(language);
}

// The resident set of this process in MB, from /proc.
double residentMegabytes() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("VmRSS:", 0) == 0) return std::atof(line.c_str() + 6) / 1024;
    }
    return 0;
}

// What each recognizer adds to a process: its decoders (phrase decoder and phone loop) listening
// for the Chinese phrase list, and the dictation decoder where there is a language model.
int memory() {
    const auto phrases = readLines(std::filesystem::path(ORVOCA_SPEECH_PHRASES) / "chinese.txt");
    std::printf("resident memory before any model: %.1f MB\n", residentMegabytes());
    auto measureRoute = [&](const char* name, RecognitionLanguage language, const char* part) {
        double before = residentMegabytes();
        Route route = routeFor(language, part, phrases);
        if (route.empty()) return;
        std::printf("%-8s phrases: +%.1f MB\n", name, residentMegabytes() - before);
        auto setup = setupFor(language, part);
        if (std::string(part) == "mapped" || !setup || !setup->dictation) return;
        before = residentMegabytes();
        auto dictation = speech::SphinxDecoder::openForDictation(*setup);
        if (dictation && dictation->listenForDictation())
            std::printf("%-8s dictation: +%.1f MB\n", name, residentMegabytes() - before);
    };
    measureRoute("mapped", RecognitionLanguage::Chinese, "mapped");
    measureRoute("tdt", RecognitionLanguage::Chinese, "tdt");
    measureRoute("ptm", RecognitionLanguage::Chinese, "ptm");
    measureRoute("English", RecognitionLanguage::English, "program");
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    // Line by line, so that a long run shows its progress in a file.
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    std::string language, phraseFile, wavs, routes;
    if (argc == 2 && std::string(argv[1]) == "--memory") return memory();
    bool roomsWanted = false, realWanted = false;
    for (int i = 1; i < argc; ++i) {
        const std::string option = argv[i];
        if (option == "--confusions" || option == "--rooms" || option == "--every-measure" ||
            option == "--real" || option == "--from-first-sample") {
            (option == "--rooms"               ? roomsWanted
             : option == "--real"              ? realWanted
             : option == "--confusions"        ? confusions
             : option == "--from-first-sample" ? fromFirstSample
                                               : everyMeasure) = true;
            continue;
        }
        if (i + 1 == argc) break;
        if (option == "--language") language = argv[i + 1];
        if (option == "--phrases") phraseFile = argv[i + 1];
        if (option == "--wavs") wavs = argv[i + 1];
        if (option == "--strictness") strictness = std::atoi(argv[i + 1]);
        if (option == "--route") routes = argv[i + 1];
        if (option == "--set") voiceSet = argv[i + 1];
        if (option == "--judgements") judgements = std::fopen(argv[i + 1], "w");
        if (judgements) std::setvbuf(judgements, nullptr, _IOLBF, 0);
        ++i;
    }
    if (!routes.empty()) route_ = routes;
    if (roomsWanted) return rooms(language);
    if (realWanted) return realRecordings(language);
    if (phraseFile.empty()) {
        if (!routes.empty()) return synthesisedSets({routes}, language);
        return synthesisedSets({"program", "mapped", "tdt", "ptm", "mapped+tdt", "mapped+ptm"},
                               language);
    }
    return recordedSet(
        language == "en" ? RecognitionLanguage::English : RecognitionLanguage::Chinese, phraseFile,
        wavs);
}
