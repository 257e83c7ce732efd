// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// espeak-ng: the phonemes of a text, and the text spoken.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace orvoca::speech {

// The phoneme mnemonics, one token each, for a text read with an espeak-ng voice ("en-us",
// "cmn-latn-pinyin"). Nothing when espeak-ng or the voice is missing. Safe from any thread.
std::optional<std::vector<std::string>> espeakPhonemes(const std::string& text,
                                                       const std::string& voice);

// The text spoken by a voice at `wordsPerMinute`, as 16 kHz mono samples (synthetic speech for
// tests and measurements). Nothing when espeak-ng or the voice is missing. Safe from any thread.
std::optional<std::vector<int16_t>> espeakSpeech(const std::string& text, const std::string& voice,
                                                 int wordsPerMinute);

}  // namespace orvoca::speech
