// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The grammar of a phrase list, one of whose words is said, as PocketSphinx's finite-state
// grammar. Built straight, the same as PocketSphinx compiles it from the JSGF alternatives
// "word | word ...": from the start state to the final state one transition a word, each with
// probability one, the list's first word's transition first. JSGF's text and its word lookups
// cost time quadratic in the list's length.

#include <string>
#include <vector>

#include "speech/pocketsphinx/phrase_words.h"

struct fsg_model_s;
struct logmath_s;

namespace orvoca::speech {

// The grammar of these words, owned by the caller (fsg_model_free); `languageWeight` as the
// decoder's "-lw". Nothing for an empty list. The dictionary words `others` are alternatives
// too, after the phrases, each with probability `otherProbability` (a phrase's being one).
fsg_model_s* phraseGrammar(const char* name, const std::vector<PhraseWords::Number>& words,
                           logmath_s* logBase, float languageWeight,
                           const std::vector<std::string>& others = {},
                           double otherProbability = 1);

}  // namespace orvoca::speech
