// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <map>

#include "speech/espeak/espeak_voice.h"
#include "speech/pronunciation/phone_mapping.h"
#include "speech/pronunciation/pronunciation.h"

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

// A word the dictionary lacks is pronounced through espeak-ng; a Mandarin model looks up its
// dictionary and reads a character it lacks with espeak-ng, mapped onto its phones.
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
    EXPECT_EQ(phrasePhones("显示桌面", dictionary, true), "x ian3 sh ib4 zh uo m ian");
    EXPECT_FALSE(phrasePhones("!!", dictionary, false).has_value());
}

// The longest dictionary word wins, so a word settles a character's reading; letters are said
// by their dictionary names; punctuation is not said.
TEST(PhrasePhones, MandarinWordsBeforeCharacters) {
    DictionaryLookup dictionary = [](const std::string& word) -> std::optional<std::string> {
        static const std::map<std::string, std::string> words = {
            {"重启", "ch ong q i"}, {"重", "zh ong"},    {"启", "q i"},   {"电脑", "d ian n ao"},
            {"打开", "d a k ai"},   {"打开电", "x x x"}, {"Q.", "k i u"}, {"脑", "n ao"}};
        auto it = words.find(word);
        if (it == words.end()) return std::nullopt;
        return it->second;
    };
    EXPECT_EQ(phrasePhones("重启", dictionary, true), "ch ong q i");
    EXPECT_EQ(phrasePhones("重启！", dictionary, true), "ch ong q i");
    EXPECT_EQ(phrasePhones("重", dictionary, true), "zh ong");
    EXPECT_EQ(phrasePhones("打开QQ", dictionary, true), "d a k ai k i u k i u");
    EXPECT_EQ(phrasePhones("打开电脑", dictionary, true), "x x x n ao");
}

// A Chinese character is one syllable: espeak-ng reads 浏览 with a third syllable (liú lán lǎn),
// so that phrase is read in the longest pieces that do not; espeak-ng's reading, which its voice
// says, is the second pronunciation. A phrase read right has only the one.
TEST(PhrasePhones, MappedMandarinHasOneSyllableACharacter) {
    const DictionaryLookup none = [](const std::string&) { return std::nullopt; };
    EXPECT_EQ(phrasePhones("打开浏览器", none, false), "D AA K AY L Y OW L AA N CH IY");
    EXPECT_EQ(phrasePhones("打开浏览器", none, false), *phrasePhones("打开", none, false) + " " +
                                                           *phrasePhones("浏", none, false) + " " +
                                                           *phrasePhones("览器", none, false));
    EXPECT_EQ(phrasePronunciations("打开浏览器", none, false),
              (Words{"D AA K AY L Y OW L AA N CH IY", "D AA K AY L Y OW L AA N L AA N CH IY"}));
    EXPECT_EQ(phrasePronunciations("关闭窗口", none, false).size(), 1u);
}

// The voice is chosen once for a run of phrases: readings stay the same after speech or phonemes
// in another voice, or in a variant of the same one, came in between.
TEST(PhrasePhones, ReadingsDoNotDependOnTheVoiceUsedBefore) {
    const DictionaryLookup none = [](const std::string&) { return std::nullopt; };
    const auto chinese = phrasePhones("打开浏览器", none, false);
    const auto english = phrasePhones("zoomify", none, false);
    ASSERT_TRUE(chinese && english);
    for (const char* voice : {"en-us", "cmn-latn-pinyin+m3", "cmn-latn-pinyin"}) {
        ASSERT_TRUE(espeakSpeech("hello 你好", voice, 170)) << voice;
        EXPECT_EQ(phrasePhones("打开浏览器", none, false), chinese) << voice;
        EXPECT_EQ(phrasePhones("zoomify", none, false), english) << voice;
    }
    EXPECT_FALSE(espeakPhonemes("你好", "no-such-voice"));
    EXPECT_EQ(phrasePhones("打开浏览器", none, false), chinese);
}

// espeak-ng's reading of characters, as the Mandarin models' dictionary spells them: initials,
// the apical vowels, ü after j/q/x and alone, the glides, and syllables without an initial.
TEST(MandarinModelPhones, EspeakReadingsSpelledAsTheDictionary) {
    const std::vector<std::pair<const char*, const char*>> cases = {
        {"知", "zh ib"},  {"资", "z if"},    {"日", "r ib"},   {"学", "x uxe"},  {"局", "j ux"},
        {"女", "n ux"},   {"月", "uxs uxe"}, {"远", "uxs an"}, {"云", "uxs en"}, {"鱼", "uxs ux"},
        {"一", "y i"},    {"鹰", "y ing"},   {"用", "y ong"},  {"五", "w u"},    {"翁", "w eng"},
        {"我", "w o"},    {"安", "as an"},   {"欧", "os ou"},  {"儿", "es er"},  {"说", "sh uo"},
        {"穷", "q iong"}, {"熊", "x iong"},  {"酒", "j iu"},   {"贵", "g ui"},   {"边", "b ian"},
        {"光", "g uang"}, {"床", "ch uang"}, {"猫", "m ao"},   {"风", "f eng"},  {"热", "r e"},
        {"家", "j ia"},   {"快", "k uai"},
    };
    const DictionaryLookup none = [](const std::string&) { return std::nullopt; };
    for (const auto& [character, phones] : cases) {
        EXPECT_EQ(phrasePhones(character, none, true), phones) << character;
    }
}

}  // namespace
}  // namespace orvoca::speech
