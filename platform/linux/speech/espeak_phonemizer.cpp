/*
 * Turns a text into phoneme tokens by letting espeak-ng translate it clause by clause and
 * splitting each result at spaces. A lock held for the whole call keeps the chosen voice in force
 * until the last clause.
 */
#include "platform/linux/speech/espeak_phonemizer.h"

#include <espeak-ng/speak_lib.h>

#include <mutex>
#include <sstream>

namespace orvoca::speech {

std::optional<std::vector<std::string>> espeakPhonemes(const std::string& text,
                                                       const std::string& voice) {
    // espeak-ng keeps one global state: one caller at a time.
    static std::mutex mutex;
    std::lock_guard lock(mutex);
    // Runs once, on the first call under the lock; a failure is remembered and makes later calls
    // return nothing.
    static const bool initialised =
        espeak_Initialize(AUDIO_OUTPUT_SYNCHRONOUS, 0, nullptr, espeakINITIALIZE_DONT_EXIT) > 0;
    if (!initialised || espeak_SetVoiceByName(voice.c_str()) != EE_OK) return std::nullopt;

    // espeak-ng takes the separator character from bits 8 and up of the phoneme mode.
    constexpr int kSpaceSeparated = ' ' << 8;
    std::vector<std::string> tokens;
    const void* position = text.c_str();
    while (position != nullptr) {
        const char* clause = espeak_TextToPhonemes(&position, espeakCHARS_UTF8, kSpaceSeparated);
        if (clause == nullptr) break;
        std::istringstream split(clause);
        for (std::string token; split >> token;) tokens.push_back(token);
    }
    return tokens;
}

}  // namespace orvoca::speech
