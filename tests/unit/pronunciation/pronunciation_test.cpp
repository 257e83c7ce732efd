// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "platform/linux/speech/phone_mapping.h"
#include "platform/linux/speech/pronunciation.h"

namespace orvoca::speech {
namespace {

using Words = std::vector<std::string>;

TEST(SpokenEnglishWords, DigitsAndPunctuation) {
    const std::vector<std::pair<std::string, Words>> cases = {
        {"F5", {"f", "five"}},
        {"copy that!", {"copy", "that"}},
        {"Press F12 now", {"press", "f", "twelve", "now"}},
        {"win+r", {"win", "r"}},
        {"page 2024", {"page", "two", "zero", "two", "four"}},
        {"go 07", {"go", "zero", "seven"}},
        {"don't stop", {"don't", "stop"}},
        {"42nd", {"forty", "two", "nd"}},
        {"?!", {}},
    };
    for (const auto& [phrase, words] : cases)
        EXPECT_EQ(spokenEnglishWords(phrase), words) << phrase;
}

TEST(ModelPhones, StressToneAndLanguageSwitches) {
    // 关机 as espeak-ng's Mandarin voice gives it, tone digits and word breaks included.
    EXPECT_EQ(modelPhones({"k", "w", "'a55", "n", "_|", "tS;", "'i55", "_|"},
                          PhonemeSource::MandarinVoice),
              (Words{"G", "W", "AA", "N", "CH", "IY"}));
    // Latin letters inside a Chinese phrase switch to English phonemes and back.
    EXPECT_EQ(modelPhones({"(en)", "k", "j", "'u:", "(cmn)", "kh", "'ong51"},
                          PhonemeSource::MandarinVoice),
              (Words{"K", "Y", "UW", "K", "AO", "NG"}));
    EXPECT_EQ(
        modelPhones({"k", "'0", "p", "i", "D", "'a", "t", "%unknown"}, PhonemeSource::EnglishVoice),
        (Words{"K", "AA", "P", "IY", "DH", "AE", "T"}));
}

// A word the dictionary lacks is pronounced through espeak-ng; a Mandarin model looks up
// every character and cannot pronounce a phrase with a character it lacks.
TEST(PhrasePhones, DictionaryFirstThenEspeak) {
    DictionaryLookup dictionary = [](const std::string& word) -> std::optional<std::string> {
        if (word == "press") return "P R EH S";
        if (word == "显") return "x ian3";
        if (word == "示") return "sh ib4";
        return std::nullopt;
    };
    const auto f5 = phrasePhones("press F5", dictionary, false);
    ASSERT_TRUE(f5.has_value());
    EXPECT_EQ(f5->rfind("P R EH S ", 0), 0u) << *f5;
    EXPECT_NE(f5->find("F AY V"), std::string::npos) << *f5;
    EXPECT_TRUE(phrasePhones("显示", dictionary, false).has_value());
    EXPECT_EQ(phrasePhones("显示", dictionary, true), "x ian3 sh ib4");
    EXPECT_FALSE(phrasePhones("显示桌面", dictionary, true).has_value());
    EXPECT_FALSE(phrasePhones("!!", dictionary, false).has_value());
}

}  // namespace
}  // namespace orvoca::speech
