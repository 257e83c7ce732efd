#pragma once
// Phoneme tokens of a text as espeak-ng would speak it.

#include <optional>
#include <string>
#include <vector>

namespace orvoca::speech {

// The phoneme mnemonics, one token each, for a text read with an espeak-ng voice ("en-us",
// "cmn-latn-pinyin"). Nothing when espeak-ng or the voice is missing. Safe from any thread.
std::optional<std::vector<std::string>> espeakPhonemes(const std::string& text,
                                                       const std::string& voice);

}  // namespace orvoca::speech
