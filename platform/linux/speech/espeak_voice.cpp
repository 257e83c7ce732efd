// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/linux/speech/espeak_voice.h"

#include <espeak-ng/speak_lib.h>

#include <cstring>
#include <mutex>
#include <sstream>

#include "platform/linux/speech/wav_file.h"

namespace orvoca::speech {
namespace {

// espeak-ng keeps one global state: one caller at a time.
std::mutex espeakMutex;
// 0 until the first use, then the rate espeak-ng reports. A negative value records a failed start,
// which is not tried again.
int espeakSampleRate = 0;
// Where collectSamples puts its samples: the buffer of the running espeakSpeech call, null outside
// it.
std::vector<int16_t>* synthesised = nullptr;

int collectSamples(short* samples, int count, espeak_EVENT*) {
    if (synthesised != nullptr && samples != nullptr)
        synthesised->insert(synthesised->end(), samples, samples + count);
    // 0 tells espeak-ng to go on; 1 would stop the synthesis.
    return 0;
}

// Call with espeakMutex held.
bool useVoice(const std::string& voice) {
    if (espeakSampleRate == 0) {
        espeakSampleRate =
            espeak_Initialize(AUDIO_OUTPUT_SYNCHRONOUS, 0, nullptr, espeakINITIALIZE_DONT_EXIT);
        if (espeakSampleRate <= 0) return false;
        espeak_SetSynthCallback(collectSamples);
    }
    return espeakSampleRate > 0 && espeak_SetVoiceByName(voice.c_str()) == EE_OK;
}

}  // namespace

// The samples arrive through collectSamples while espeak_Synth runs, at espeak-ng's own rate, and
// are resampled once the text is complete.
std::optional<std::vector<int16_t>> espeakSpeech(const std::string& text, const std::string& voice,
                                                 int wordsPerMinute) {
    std::lock_guard lock(espeakMutex);
    if (!useVoice(voice)) return std::nullopt;
    // Set on every call, as the rate is part of the global state and would otherwise stay as the
    // previous caller left it.
    espeak_SetParameter(espeakRATE, wordsPerMinute, 0);
    std::vector<int16_t> samples;
    synthesised = &samples;
    // The size counts the closing zero byte. In synchronous mode the call returns after the last
    // callback, so the local buffer is complete and the pointer to it can be cleared.
    const espeak_ERROR result = espeak_Synth(text.c_str(), text.size() + 1, 0, POS_CHARACTER, 0,
                                             espeakCHARS_UTF8, nullptr, nullptr);
    synthesised = nullptr;
    if (result != EE_OK) return std::nullopt;
    return resampled(samples, static_cast<uint32_t>(espeakSampleRate));
}

std::optional<std::vector<std::string>> espeakPhonemes(const std::string& text,
                                                       const std::string& voice) {
    std::lock_guard lock(espeakMutex);
    if (!useVoice(voice)) return std::nullopt;

    // espeak-ng takes the separator character from bit 8 of the mode upwards: 0x20 << 8 is 0x2000.
    // The low bits stay 0, which asks for ASCII phoneme names instead of IPA.
    constexpr int kSpaceSeparated = ' ' << 8;
    std::vector<std::string> tokens;
    const void* position = text.c_str();
    // Each call translates one clause and moves the position behind it; espeak-ng sets it to null
    // at the end of the text.
    while (position != nullptr) {
        const char* clause = espeak_TextToPhonemes(&position, espeakCHARS_UTF8, kSpaceSeparated);
        if (clause == nullptr) break;
        std::istringstream split(clause);
        for (std::string token; split >> token;) tokens.push_back(token);
    }
    return tokens;
}

}  // namespace orvoca::speech
