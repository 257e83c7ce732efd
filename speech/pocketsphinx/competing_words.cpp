// SPDX-License-Identifier: GPL-3.0-or-later
#include "speech/pocketsphinx/competing_words.h"

#include <algorithm>
#include <sstream>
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

std::vector<std::string> phonesOf(const std::string& pronunciation) {
    std::istringstream split(pronunciation);
    std::vector<std::string> phones;
    for (std::string phone; split >> phone;) phones.push_back(phone);
    return phones;
}

// Whether `word` is said like a stretch of `phones`, or like their beginning but for one phone.
bool saidLike(const std::vector<std::string>& phones, const std::vector<std::string>& word) {
    for (size_t at = 0; at + word.size() <= phones.size(); ++at) {
        size_t apart = 0;
        for (size_t i = 0; i < word.size() && apart <= 1; ++i) apart += phones[at + i] != word[i];
        if (apart == 0 || (apart == 1 && at == 0)) return true;
    }
    return false;
}

}  // namespace

std::vector<CompetingWord> competingWords(const std::vector<std::string>& phrases,
                                          const DictionaryLookup& dictionary) {
    std::unordered_set<std::string> phraseWords;
    std::vector<std::vector<std::string>> phrasePhones;
    for (const std::string& phrase : phrases) {
        std::string phones;
        for (std::string& word : spokenEnglishWords(phrase)) {
            if (auto said = dictionary(word)) phones += *said + " ";
            phraseWords.insert(std::move(word));
        }
        phrasePhones.push_back(phonesOf(phones));
    }
    std::vector<CompetingWord> words;
    for (const char* word : kCommonWords) {
        if (words.size() == kMostCompetingWords) break;
        if (phraseWords.count(word) > 0) continue;
        auto phones = dictionary(word);
        if (!phones) continue;
        // A word said like a phrase or a stretch of one, or like its beginning but for a phone
        // ("so" beside "go back", "they" beside "paste"), would take it: said quickly or word by
        // word, the rest of the phrase is quiet or a pause.
        const std::vector<std::string> said = phonesOf(*phones);
        if (std::any_of(phrasePhones.begin(), phrasePhones.end(),
                        [&](const auto& p) { return saidLike(p, said); }))
            continue;
        words.push_back({word, std::move(*phones)});
    }
    return words;
}

}  // namespace orvoca::speech
