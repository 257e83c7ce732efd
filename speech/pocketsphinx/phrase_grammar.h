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

// Words that compete with the phrases (competing_words.h), each with `probability` against a
// phrase's one. Silence may surround a competing word, and the model's fillers too only a phrase,
// so that a competing word wins only where it explains the utterance alone. With competing words
// the grammar carries its silence and fillers (PocketSphinx adds none then), with these
// probabilities.
struct Competing {
    std::vector<std::string> words;  // dictionary names
    double probability = 1;
    std::string silence = "<sil>";
    std::vector<std::string> fillers;
    double silenceProbability = 1, fillerProbability = 1;
};

// The grammar of these words, owned by the caller (fsg_model_free); `languageWeight` as the
// decoder's "-lw". Nothing for an empty list.
fsg_model_s* phraseGrammar(const char* name, const std::vector<PhraseWords::Number>& words,
                           logmath_s* logBase, float languageWeight, const Competing& others = {});

}  // namespace orvoca::speech
