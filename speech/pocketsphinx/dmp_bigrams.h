// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A binary (DMP) trigram language model rewritten as an ARPA bigram model. Debian 12's
// PocketSphinx refuses the Mandarin dictation model's trigram table ("some trigrams have no
// corresponding bigram"); its unigrams and bigrams are sound and make a usable dictation model.
// Its trigrams cannot be placed: the table of segment bases that locates them is zero from bigram
// 81,920 on, so only 29,083 of its 127,333 trigrams have a place, and with those the dictation
// bench measured no gain (bench/speech/dictation_bench.cpp).

#include <filesystem>

namespace orvoca::speech {

// Reads `dmp` and writes its unigrams and bigrams as an ARPA file `arpa`. False when `dmp` is no
// DMP model of the 16-bit layout or is damaged (every count and index is checked).
bool writeBigramArpa(const std::filesystem::path& dmp, const std::filesystem::path& arpa);

}  // namespace orvoca::speech
