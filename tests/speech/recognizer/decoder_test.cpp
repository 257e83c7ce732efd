// SPDX-License-Identifier: GPL-3.0-or-later
// The decoder over long runs: what it keeps and what it adds to the model's dictionary.

#include <gtest/gtest.h>

#include "platform/fake/memory_settings.h"
#include "platform/linux/speech/espeak_voice.h"
#include "platform/linux/speech/speech_models.h"
#include "platform/linux/speech/sphinx_decoder.h"

namespace orvoca::speech {
namespace {

using Samples = std::vector<int16_t>;

std::unique_ptr<SphinxDecoder> chineseDecoder() {
    MemorySettings settings;
    auto setup = languageSetup(RecognitionLanguage::Chinese, settings);
    if (!setup) return nullptr;
    return SphinxDecoder::open(*setup);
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

// Minutes of silence while the channel normalisation is still cold keep no more than a second
// of audio, and the phrase said afterwards is still heard.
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
    Samples phrase = espeakSpeech("关闭窗口", "cmn-latn-pinyin", 170).value_or(Samples{});
    phrase.insert(phrase.end(), 16000, 0);
    EXPECT_EQ(feed(*decoder, phrase, nullptr), std::vector<std::string>{"关闭窗口"});
}

}  // namespace
}  // namespace orvoca::speech
