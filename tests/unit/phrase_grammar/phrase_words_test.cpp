// SPDX-License-Identifier: GPL-3.0-or-later
// The dictionary words of phrases: one per distinct phrase, pronounced once, found again by
// phrase and by name.

#include "speech/pocketsphinx/phrase_words.h"

#include <gtest/gtest.h>

#include <map>

namespace orvoca::speech {
namespace {

// Records what is pronounced and added; phrases starting with "?" cannot be said, and the
// dictionary refuses the phrases in `refused`.
struct Dictionary {
    std::map<std::string, int> pronounced;
    std::map<std::string, std::vector<std::string>> added;
    std::vector<std::string> refused;

    PhraseWords words() {
        return PhraseWords(
            [this](const std::string& phrase) {
                ++pronounced[phrase];
                if (phrase.front() == '?') return std::vector<std::string>{};
                return std::vector<std::string>{"a b " + phrase, "c"};
            },
            [this](const std::string& name, const std::vector<std::string>& pronunciations) {
                for (const auto& r : refused) {
                    if (pronunciations.front() == "a b " + r) return false;
                }
                added[name] = pronunciations;
                return true;
            });
    }
};

TEST(PhraseWords, EachDistinctPhraseIsOneWordPronouncedOnce) {
    Dictionary dictionary;
    dictionary.refused = {"refused"};
    PhraseWords words = dictionary.words();
    const auto copy = words.wordFor("复制");
    const auto paste = words.wordFor("paste it");
    ASSERT_TRUE(copy && paste);
    EXPECT_NE(*copy, *paste);
    EXPECT_EQ(words.wordFor("复制"), copy);
    EXPECT_FALSE(words.wordFor("?mumble"));
    EXPECT_FALSE(words.wordFor("?mumble"));
    EXPECT_FALSE(words.wordFor("refused"));
    EXPECT_FALSE(words.wordFor("refused"));
    // Neither an unsayable nor a refused phrase takes a word or is pronounced again.
    EXPECT_EQ(words.size(), 2u);
    for (const char* phrase : {"复制", "?mumble", "refused"}) {
        EXPECT_EQ(dictionary.pronounced[phrase], 1) << phrase;
    }
    const auto next = words.wordFor("next");
    ASSERT_TRUE(next);
    EXPECT_EQ(*next, 2u);

    EXPECT_EQ(words.phrase(*paste), "paste it");
    EXPECT_EQ(words.phones(*paste), 4);
    const std::string name = PhraseWords::nameOf(*paste);
    EXPECT_EQ(dictionary.added[name], (std::vector<std::string>{"a b paste it", "c"}));
    EXPECT_EQ(PhraseWords::wordNamed(name), paste);
}

TEST(PhraseWords, OtherNamesAreNoPhraseWords) {
    for (const char* name : {"<sil>", "orvoca_", "orvoca_x", "orvoca_1x", "orvoca_-1", "other_1",
                             "orvoca_99999999999"}) {
        EXPECT_FALSE(PhraseWords::wordNamed(name)) << name;
    }
    EXPECT_EQ(PhraseWords::wordNamed("orvoca_0"), 0u);
}

// Thousands of phrases, many alike at the start, each found again with its own word.
TEST(PhraseWords, ManyPhrasesKeepTheirOwnWords) {
    Dictionary dictionary;
    PhraseWords words = dictionary.words();
    std::vector<std::string> phrases;
    for (int i = 0; i < 5000; ++i) phrases.push_back("打开第" + std::to_string(i) + "个");
    std::vector<PhraseWords::Number> numbers;
    for (const auto& phrase : phrases) numbers.push_back(words.wordFor(phrase).value_or(~0u));
    for (size_t i = 0; i < phrases.size(); ++i) {
        EXPECT_EQ(numbers[i], i);
        EXPECT_EQ(words.wordFor(phrases[i]), numbers[i]);
        EXPECT_EQ(words.phrase(numbers[i]), phrases[i]);
    }
    EXPECT_EQ(words.size(), phrases.size());
    EXPECT_EQ(dictionary.added.size(), phrases.size());
}

}  // namespace
}  // namespace orvoca::speech
