// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// espeak-ng's Mandarin reading mapped onto the initial/final phones of the Mandarin models, for
// characters their dictionary lacks.

#include <optional>
#include <string>
#include <vector>

namespace orvoca::speech {

// The toneless pinyin syllables of espeak-ng cmn-latn-pinyin phoneme tokens ("ts.", "'i.51",
// "_|", ...): "zhi", "yuan", "lü". Nothing when a token is not understood.
std::optional<std::vector<std::string>> pinyinSyllables(const std::vector<std::string>& tokens);

// The phones of one toneless pinyin syllable in the models' set: "zhi" -> "zh ib",
// "yue" -> "uxs uxe", "an" -> "as an". Nothing for what is no syllable.
std::optional<std::string> mandarinSyllablePhones(const std::string& pinyin);

}  // namespace orvoca::speech
