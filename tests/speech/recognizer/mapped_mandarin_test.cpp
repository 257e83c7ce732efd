// SPDX-License-Identifier: GPL-3.0-or-later
// Mandarin commands on the English acoustic model: phrases whose sounds the phone mapping must
// keep apart, heard by the real decoder in espeak-ng's Mandarin voice.

#include <gtest/gtest.h>

#include "platform/fake/memory_settings.h"
#include "speech/espeak/espeak_voice.h"
#include "speech/pocketsphinx/speech_models.h"
#include "speech/pocketsphinx/sphinx_decoder.h"

namespace orvoca::speech {
namespace {

using Samples = std::vector<int16_t>;

// A desktop scheme's commands with the control phrases.
const std::vector<std::string> kCommands = {
    "暂停控制", "继续控制",   "停止控制", "语音训练", "语音控制",   "语音打字",   "混合模式",
    "我的电脑", "显示桌面",   "复制",     "粘贴",     "抓屏",       "关机",       "重启",
    "注销",     "剪切",       "全选",     "撤销",     "保存",       "关闭窗口",   "最大化",
    "最小化",   "任务管理器", "控制面板", "回收站",   "打开记事本", "打开浏览器", "录音",
    "刷新",     "网上邻居",   "锁定屏幕", "静音",     "新建文件夹", "我的文档"};

// The texts of the utterances that ended while the phrase was heard after 0.3 s of silence and
// followed by 1 s, fed in 32 ms steps as the recognizer does.
std::vector<std::string> heard(SphinxDecoder& decoder, const std::string& phrase, int speed) {
    Samples audio(4800, 0);
    const Samples speech = espeakSpeech(phrase, "cmn-latn-pinyin", speed).value_or(Samples{});
    EXPECT_FALSE(speech.empty()) << phrase;
    audio.insert(audio.end(), speech.begin(), speech.end());
    audio.insert(audio.end(), 16000, 0);
    std::vector<std::string> texts;
    for (size_t at = 0; at < audio.size(); at += 512) {
        auto text = decoder.process(audio.data() + at, std::min<size_t>(512, audio.size() - at));
        if (text) texts.push_back(*text);
    }
    return texts;
}

// 剪切 (jiǎn qiē) was heard as 全选 (quán xuǎn) at every pace while the ü of -üan lost its e,
// making quan "ch-y-n" like jian. 全选 itself is at the edge of acceptance (it may be rejected
// at a slow pace), but it must never be taken for 剪切 either.
TEST(MappedMandarin, CommandsWithCloseSyllablesAreHeardApart) {
    MemorySettings settings;
    auto setup = languageSetup(RecognitionLanguage::Chinese, settings);
    ASSERT_TRUE(setup);
    auto decoder = SphinxDecoder::open(*setup);
    ASSERT_TRUE(decoder);
    ASSERT_TRUE(decoder->listenForPhrases(kCommands, 50));
    // A few commands first, as in use: the channel normalisation has settled on the voice.
    for (const char* phrase : {"复制", "保存", "刷新"}) heard(*decoder, phrase, 160);
    for (int speed : {140, 175}) {
        EXPECT_EQ(heard(*decoder, "剪切", speed), std::vector<std::string>{"剪切"})
            << "at " << speed << " words a minute";
        const auto other = heard(*decoder, "全选", speed);
        EXPECT_TRUE(other == std::vector<std::string>{"全选"} ||
                    other == std::vector<std::string>{""})
            << (other.empty() ? "(nothing)" : other.front()) << " at " << speed
            << " words a minute";
    }
}

}  // namespace
}  // namespace orvoca::speech
