// SPDX-License-Identifier: GPL-3.0-or-later
#include "speech/espeak/espeak_voice.h"

#include <espeak-ng/speak_lib.h>

#include <sstream>

#include "platform/wav/wav_file.h"
#include "speech/espeak/espeak_engine.h"

namespace orvoca::speech {

// Turns text into sound or phonemes, each call holding one session from choosing the voice to its
// last use of espeak-ng, so no other thread can change the voice in between. Speech loads the
// voice afresh, gathers the pieces into one vector and resamples it from espeak-ng's own rate;
// phonemes keep a voice that is already loaded.
std::optional<std::vector<int16_t>> espeakSpeech(const std::string& text, const std::string& voice,
                                                 int wordsPerMinute) {
    EspeakSession espeak;
    if (!espeak.useVoice(voice)) return std::nullopt;
    espeak.setWordsPerMinute(wordsPerMinute);
    std::vector<int16_t> samples;
    const bool done = espeak.synthesise(text, [&](std::span<const int16_t> piece, auto) {
        samples.insert(samples.end(), piece.begin(), piece.end());
        return true;
    });
    if (!done) return std::nullopt;
    return resampled(samples, static_cast<uint32_t>(espeak.sampleRate()));
}

std::optional<std::vector<std::string>> espeakPhonemes(const std::string& text,
                                                       const std::string& voice) {
    EspeakSession espeak;
    if (!espeak.keepVoice(voice)) return std::nullopt;

    // The separator character sits in the bits from 8 up: a space, 32, gives 8192. The low bits
    // stay zero, which asks for plain mnemonics rather than IPA.
    constexpr int kSpaceSeparated = ' ' << 8;
    std::vector<std::string> tokens;
    const void* position = text.c_str();
    while (position != nullptr) {
        // Each call translates one clause and moves the position past it, setting it to null at
        // the end of the text.
        const char* clause = espeak_TextToPhonemes(&position, espeakCHARS_UTF8, kSpaceSeparated);
        if (clause == nullptr) break;
        std::istringstream split(clause);
        for (std::string token; split >> token;) tokens.push_back(token);
    }
    return tokens;
}

}  // namespace orvoca::speech
