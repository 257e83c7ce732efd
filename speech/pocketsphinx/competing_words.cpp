// SPDX-License-Identifier: GPL-3.0-or-later
#include "speech/pocketsphinx/competing_words.h"

#include <algorithm>
#include <unordered_set>

namespace orvoca::speech {
namespace {

// The words of English conversation most often said, most frequent first: the likeliest unigrams
// of the en-us language model that comes with PocketSphinx.
constexpr const char* kCommonWords[] = {
    "the",     "to",     "i",     "and",      "a",    "of",   "you",     "that",  "in",
    "it",      "is",     "for",   "but",      "know", "was",  "have",    "they",  "on",
    "like",    "be",     "not",   "it's",     "so",   "with", "are",     "one",   "this",
    "he",      "yeah",   "just",  "my",       "we",   "as",   "what",    "if",    "do",
    "at",      "or",     "don't", "about",    "i'm",  "all",  "think",   "there", "would",
    "from",    "two",    "me",    "people",   "can",  "your", "get",     "out",   "no",
    "that's",  "said",   "up",    "more",     "when", "an",   "had",     "right", "well",
    "hundred", "really", "has",   "thousand", "will", "oh",   "because", "how",   "time",
    "them",    "she",    "been",  "by",       "some", "who",  "their",   "his",   "were",
    "now",     "then",   "go",    "good",     "mean", "than", "going",   "her",   "see",
    "could",   "much",   "other", "you're",   "five", "got",  "three",   "even",  "too",
    "only",
};

// How many of them compete: more took real command words from the phrases they were, fewer let
// more words that are no phrase through.
constexpr size_t kMostCompetingWords = 75;

}  // namespace

std::vector<CompetingWord> competingWords(const std::vector<std::string>& phrases,
                                          const DictionaryLookup& dictionary) {
    std::unordered_set<std::string> phraseWords;
    // The phrases' phones, each between spaces: " g ow b ae k ".
    std::vector<std::string> phrasePhones;
    for (const std::string& phrase : phrases) {
        std::string phones = " ";
        for (std::string& word : spokenEnglishWords(phrase)) {
            if (auto said = dictionary(word)) phones += *said + " ";
            phraseWords.insert(std::move(word));
        }
        phrasePhones.push_back(std::move(phones));
    }
    std::vector<CompetingWord> words;
    for (const char* word : kCommonWords) {
        if (words.size() == kMostCompetingWords) break;
        if (phraseWords.count(word) > 0) continue;
        auto phones = dictionary(word);
        if (!phones) continue;
        // A word said like a phrase or like a part of one ("oh" in "go back") would take it.
        const std::string inside = " " + *phones + " ";
        if (std::any_of(phrasePhones.begin(), phrasePhones.end(),
                        [&](const std::string& p) { return p.find(inside) != std::string::npos; }))
            continue;
        words.push_back({word, std::move(*phones)});
    }
    return words;
}

}  // namespace orvoca::speech
