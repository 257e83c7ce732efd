// SPDX-License-Identifier: GPL-3.0-or-later
// Real recorded English command words (../shared/speech/real-en-words: several speakers, studio
// and phone-like microphones): most are heard as their phrase, few words that are no phrase fire
// one, and a recording is heard the same whatever was heard before it.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>

#include "platform/fake/memory_settings.h"
#include "platform/wav/wav_file.h"
#include "speech/pocketsphinx/speech_models.h"
#include "speech/pocketsphinx/sphinx_decoder.h"

namespace orvoca::speech {
namespace {

namespace fs = std::filesystem;
using Samples = std::vector<int16_t>;

struct Recording {
    std::string word;  // the label before '#' in the file name
    std::string name;
    Samples audio;
};

fs::path wordsFolder() {
    const char* shared = std::getenv("ORVOCA_SHARED_SPEECH");
    return fs::path(shared ? shared : "") / "real-en-words";
}

std::vector<std::string> linesOf(const fs::path& file) {
    std::ifstream in(file);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) {
        if (!line.empty()) lines.push_back(line);
    }
    return lines;
}

std::vector<Recording> recordings(const fs::path& folder) {
    std::vector<Recording> found;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(folder, error)) {
        if (entry.path().extension() != ".wav") continue;
        const std::string name = entry.path().filename().string();
        if (auto audio = readWavFile(entry.path()))
            found.push_back({name.substr(0, name.find('#')), name, *audio});
    }
    std::sort(found.begin(), found.end(),
              [](const Recording& a, const Recording& b) { return a.name < b.name; });
    return found;
}

// What one decoder listening for the phrases fired on each recording, heard one after the other
// in this order (each after 0.3 s of silence, followed by 1 s, a new stretch of audio each).
std::map<std::string, std::vector<std::string>> fired(const std::vector<std::string>& phrases,
                                                      const std::vector<Recording>& heard) {
    MemorySettings settings;
    auto setup = languageSetup(RecognitionLanguage::English, settings);
    auto decoder = setup ? SphinxDecoder::open(*setup) : nullptr;
    std::map<std::string, std::vector<std::string>> results;
    if (!decoder || !decoder->listenForPhrases(phrases, 50)) return results;
    for (const Recording& recording : heard) {
        Samples audio(4800, 0);
        audio.insert(audio.end(), recording.audio.begin(), recording.audio.end());
        audio.insert(audio.end(), 16000, 0);
        std::vector<std::string>& texts = results[recording.name];
        for (size_t at = 0; at < audio.size(); at += 512) {
            auto text =
                decoder->process(audio.data() + at, std::min<size_t>(512, audio.size() - at));
            if (text && !text->empty()) texts.push_back(*text);
        }
        decoder->reset();
    }
    return results;
}

TEST(RealWords, MostAreHeardTheSameInAnyOrder) {
    const fs::path folder = wordsFolder();
    const auto all = linesOf(folder / "phrases.txt");
    const auto half = linesOf(folder / "phrases-half.txt");
    const auto heard = recordings(folder);
    if (all.empty() || half.empty() || heard.empty())
        GTEST_SKIP() << "no recordings in ../shared/speech/real-en-words";

    // Every word is a phrase: at least three in four are heard as themselves alone.
    const auto full = fired(all, heard);
    ASSERT_EQ(full.size(), heard.size());
    size_t right = 0;
    for (const Recording& r : heard) right += full.at(r.name) == std::vector<std::string>{r.word};
    EXPECT_GE(right * 4, heard.size() * 3) << right << " of " << heard.size() << " heard";

    // Every other word is a phrase: at most one in five of the other words fires a command
    // ("one" heard as "on", "three" as "eight" would), and what fires on each recording is the
    // same in the order of the files and the other way round.
    const auto forwards = fired(half, heard);
    size_t outside = 0, firing = 0;
    for (const Recording& r : heard) {
        if (std::find(half.begin(), half.end(), r.word) != half.end()) continue;
        ++outside;
        if (!forwards.at(r.name).empty()) ++firing;
    }
    EXPECT_LE(firing * 5, outside) << firing << " of " << outside << " other words fired";
    auto backwards = heard;
    std::reverse(backwards.begin(), backwards.end());
    EXPECT_EQ(fired(half, backwards), forwards);
}

}  // namespace
}  // namespace orvoca::speech
