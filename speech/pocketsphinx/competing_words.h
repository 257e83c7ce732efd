// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Common English words that compete with the phrases in the grammar. A grammar finds some phrase
// in any speech; with these beside the phrases, a word the user says that is no phrase ("one"
// where "on" is a phrase, "five" where "four" is) is found as itself and turned down, instead of
// as the phrase that sounds most like it.

#include <string>
#include <vector>

#include "speech/pronunciation/pronunciation.h"

namespace orvoca::speech {

// A competing word must fit the utterance this much better than the phrase it beats: its
// probability in the grammar, a phrase's being 1.
inline constexpr double kCompetingWordProbability = 1e-12;
// Lists longer than this get none.
inline constexpr size_t kMostPhrasesWithCompetingWords = 1000;
// A competing word explains the utterance alone when it leaves at most this much voiced sound
// beside it. Up to the second limit, the voice beside it may be the rest of a phrase said word by
// word; beyond it, the utterance is talk.
inline constexpr double kMostVoiceBesideOtherWord = 0.1;
inline constexpr double kMostVoiceBesideOtherWordOfAPhrase = 1.0;
// A phrase accepted with less confidence than this (rejection_rules.h) on the first hearing of
// an utterance, whose mean is an early estimate, is heard again with the whole utterance's mean
// to see whether it was a competing word; clearer phrases are accepted at once.
inline constexpr double kLeastConfidenceUnchecked = -15;

struct CompetingWord {
    std::string word;
    std::string phones;
};

// The most frequent words of English conversation with their pronunciations, most frequent
// first, leaving out the words of the phrases and the words said like a phrase or a stretch of
// one, or like a phrase's beginning but for one phone: those are the phrase's.
std::vector<CompetingWord> competingWords(const std::vector<std::string>& phrases,
                                          const DictionaryLookup& dictionary);

}  // namespace orvoca::speech
