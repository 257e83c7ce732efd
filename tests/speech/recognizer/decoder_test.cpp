// SPDX-License-Identifier: GPL-3.0-or-later
// The decoder over long runs: what it keeps, what it adds to the model's dictionary, and that
// what it heard before does not change what it hears next.

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "platform/fake/memory_settings.h"
#include "speech/espeak/espeak_voice.h"
#include "speech/pocketsphinx/speech_models.h"
#include "speech/pocketsphinx/sphinx_decoder.h"

namespace orvoca::speech {
namespace {

using Samples = std::vector<int16_t>;

std::unique_ptr<SphinxDecoder> decoderFor(RecognitionLanguage language) {
    MemorySettings settings;
    auto setup = languageSetup(language, settings);
    if (!setup) return nullptr;
    return SphinxDecoder::open(*setup);
}

std::unique_ptr<SphinxDecoder> chineseDecoder() {
    return decoderFor(RecognitionLanguage::Chinese);
}

// Feeds audio as the recognizer does, in 32 ms steps; the texts of the utterances that ended.
std::vector<std::string> feed(SphinxDecoder& decoder, const Samples& audio, size_t* mostKept) {
    std::vector<std::string> texts;
    for (size_t at = 0; at < audio.size(); at += 512) {
        auto text = decoder.process(audio.data() + at, std::min<size_t>(512, audio.size() - at));
        if (text) texts.push_back(*text);
        if (mostKept) *mostKept = std::max(*mostKept, decoder.keptSamples());
    }
    return texts;
}

// A phrase as a user says it: after a moment's quiet (audio that begins with voice may have begun
// inside talk), followed by the second of silence that ends it.
Samples saidAfterQuiet(const char* phrase) {
    Samples audio(4800, 0);
    const Samples said = espeakSpeech(phrase, "cmn-latn-pinyin", 170).value_or(Samples{});
    audio.insert(audio.end(), said.begin(), said.end());
    audio.insert(audio.end(), 16000, 0);
    return audio;
}

// Minutes of silence keep no more than a second of audio held back from the search, and the
// phrase said afterwards is still heard.
TEST(Decoder, LongSilenceBeforeTheFirstPhraseKeepsOnlyTheLeadIn) {
    auto decoder = chineseDecoder();
    ASSERT_TRUE(decoder);
    ASSERT_TRUE(decoder->listenForPhrases({"显示桌面", "复制"}, 50));
    size_t mostKept = 0;
    EXPECT_TRUE(feed(*decoder, Samples(3 * 60 * 16000, 0), &mostKept).empty());
    EXPECT_LE(mostKept, 16000u);

    Samples phrase = espeakSpeech("显示桌面", "cmn-latn-pinyin", 170).value_or(Samples{});
    ASSERT_FALSE(phrase.empty());
    phrase.insert(phrase.end(), 16000, 0);
    mostKept = 0;
    EXPECT_EQ(feed(*decoder, phrase, &mostKept), std::vector<std::string>{"显示桌面"});
    EXPECT_LE(mostKept, phrase.size() + 16000);
}

// Phrase lists given again and again add each distinct phrase to the dictionary once.
TEST(Decoder, RepeatedPhraseListsDoNotGrowTheDictionary) {
    auto decoder = chineseDecoder();
    ASSERT_TRUE(decoder);
    const std::vector<std::string> first = {"显示桌面", "复制", "粘贴"};
    const std::vector<std::string> second = {"复制", "关闭窗口"};
    for (int i = 0; i < 20; ++i) {
        ASSERT_TRUE(decoder->listenForPhrases(first, 50));
        ASSERT_TRUE(decoder->listenForPhrases(second, 50));
    }
    EXPECT_EQ(decoder->addedWords(), 4u);

    // Still the right phrase after all those lists.
    EXPECT_EQ(feed(*decoder, saidAfterQuiet("关闭窗口"), nullptr),
              std::vector<std::string>{"关闭窗口"});
}

// A list heard before listens with the grammar it had (kept for the last two lists), and each
// list hears its own phrases only, whether its grammar was kept or made again.
TEST(Decoder, AListHeardBeforeHearsItsOwnPhrases) {
    auto decoder = chineseDecoder();
    ASSERT_TRUE(decoder);
    const std::vector<std::string> a = {"显示桌面", "复制", "粘贴"};
    const std::vector<std::string> b = {"复制", "关闭窗口"};
    const std::vector<std::string> c = {"粘贴"};
    auto heard = [&](const char* phrase) {
        const auto texts = feed(*decoder, saidAfterQuiet(phrase), nullptr);
        decoder->reset();
        return std::count(texts.begin(), texts.end(), std::string(phrase)) > 0;
    };
    for (const auto* list : {&a, &b, &a}) ASSERT_TRUE(decoder->listenForPhrases(*list, 50));
    EXPECT_TRUE(heard("显示桌面"));
    for (const auto* list : {&c, &b}) ASSERT_TRUE(decoder->listenForPhrases(*list, 50));
    EXPECT_TRUE(heard("关闭窗口"));
    EXPECT_FALSE(heard("显示桌面"));
    ASSERT_TRUE(decoder->listenForPhrases(c, 50));
    EXPECT_FALSE(heard("关闭窗口"));
    EXPECT_EQ(decoder->addedWords(), 4u);
}

// Big lists, whose grammars are not kept side by side, and a small one between them: each hears
// its own phrases among thousands and not another list's.
TEST(Decoder, BigListsHearTheirOwnPhrasesOnly) {
    auto decoder = chineseDecoder();
    ASSERT_TRUE(decoder);
    const char* digits[] = {"一", "二", "三", "四", "五", "六", "七", "八",
                            "九", "十", "百", "千", "万", "零", "两"};
    auto bigList = [&](const char* phrase, int part) {
        std::vector<std::string> list = {phrase};
        for (int i = part * 1600; i < (part + 1) * 1600 + 1500; ++i)
            list.push_back(std::string(digits[i % 15]) + digits[i / 15 % 15] +
                           digits[i / 225 % 15] + digits[i / 3375]);
        return list;
    };
    const auto a = bigList("关闭窗口", 0);
    const auto b = bigList("显示桌面", 1);
    const std::vector<std::string> small = {"复制"};
    auto heard = [&](const char* phrase) {
        const auto texts = feed(*decoder, saidAfterQuiet(phrase), nullptr);
        decoder->reset();
        return std::count(texts.begin(), texts.end(), std::string(phrase)) > 0;
    };
    for (const auto* list : {&a, &b, &a, &small, &a}) {
        ASSERT_TRUE(decoder->listenForPhrases(*list, 50));
        const bool isA = list == &a;
        EXPECT_EQ(heard("关闭窗口"), isA);
        EXPECT_EQ(heard("显示桌面"), list == &b);
        EXPECT_EQ(heard("复制"), list == &small);
    }
}

// Speech at another level, in another voice, with or without noise.
Samples changed(Samples audio, double gain, double noiseRms) {
    std::mt19937 random(7);
    std::normal_distribution<double> noise(0.0, noiseRms);
    for (auto& sample : audio) {
        const double value = sample * gain + (noiseRms > 0 ? noise(random) : 0.0);
        sample = static_cast<int16_t>(std::clamp(value, -32000.0, 32000.0));
    }
    return audio;
}

// A phrase is heard as it is when it comes first, also right after a run of much quieter speech
// or of loud speech in noise: the channel normalisation is the utterance's own.
TEST(Decoder, APhraseIsHeardAsWhenItComesFirstAfterQuieterOrLouderSpeech) {
    const std::vector<std::string> phrases = {"close window", "select all", "scroll down",
                                              "open browser", "zoom in",    "volume up"};
    Samples before;
    for (const char* phrase : {"open browser", "zoom in", "volume up", "open browser"}) {
        const Samples said = espeakSpeech(phrase, "en-us+f2", 150).value_or(Samples{});
        ASSERT_FALSE(said.empty());
        before.insert(before.end(), said.begin(), said.end());
        before.insert(before.end(), 16000, 0);
    }
    struct Case {
        const char* name;
        double gain, noiseRms;
    } cases[] = {{"much quieter speech", 0.03, 0}, {"louder speech in noise", 2.5, 2500}};
    for (const std::string target : {"close window", "select all", "scroll down"}) {
        Samples said = espeakSpeech(target, "en-us", 170).value_or(Samples{});
        ASSERT_FALSE(said.empty());
        said.insert(said.begin(), 4800, 0);
        said.insert(said.end(), 16000, 0);
        auto first = decoderFor(RecognitionLanguage::English);
        ASSERT_TRUE(first && first->listenForPhrases(phrases, 50));
        ASSERT_EQ(feed(*first, said, nullptr), std::vector<std::string>{target});
        for (const Case& c : cases) {
            auto decoder = decoderFor(RecognitionLanguage::English);
            ASSERT_TRUE(decoder && decoder->listenForPhrases(phrases, 50));
            feed(*decoder, changed(before, c.gain, c.noiseRms), nullptr);
            EXPECT_EQ(feed(*decoder, said, nullptr), std::vector<std::string>{target})
                << target << " after " << c.name;
        }
    }
}

// After a reset (a new stretch of audio), an utterance is judged exactly as a decoder just made
// judges it, whatever came before: the order in which recordings are heard changes nothing.
TEST(Decoder, AfterAResetAnUtteranceIsJudgedAsByANewDecoder) {
    const std::vector<std::string> phrases = {"close window", "select all", "zoom in", "paste"};
    Samples before;
    for (const char* phrase : {"open browser", "zoom in", "volume up"}) {
        const Samples said = espeakSpeech(phrase, "en-us+m3", 150).value_or(Samples{});
        ASSERT_FALSE(said.empty());
        before.insert(before.end(), said.begin(), said.end());
        before.insert(before.end(), 8000, 0);
    }
    for (const std::string target : {"select all", "paste"}) {
        Samples said = espeakSpeech(target, "en-us", 170).value_or(Samples{});
        ASSERT_FALSE(said.empty());
        said.insert(said.begin(), 4800, 0);
        said.insert(said.end(), 16000, 0);
        said = changed(said, 0.5, 150);
        auto fresh = decoderFor(RecognitionLanguage::English);
        ASSERT_TRUE(fresh && fresh->listenForPhrases(phrases, 50));
        ASSERT_EQ(feed(*fresh, said, nullptr), std::vector<std::string>{target});
        const PhraseJudgement expected = fresh->lastJudgement();
        auto decoder = decoderFor(RecognitionLanguage::English);
        ASSERT_TRUE(decoder && decoder->listenForPhrases(phrases, 50));
        feed(*decoder, changed(before, 2.0, 3000), nullptr);
        decoder->reset();
        EXPECT_EQ(feed(*decoder, said, nullptr), std::vector<std::string>{target});
        const PhraseJudgement& judged = decoder->lastJudgement();
        EXPECT_EQ(judged.phrase, expected.phrase);
        EXPECT_NEAR(judged.confidence, expected.confidence, 1e-9) << target;
        EXPECT_NEAR(judged.surround, expected.surround, 1e-9) << target;
    }
}

}  // namespace
}  // namespace orvoca::speech
