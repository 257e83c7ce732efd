// SPDX-License-Identifier: GPL-3.0-or-later
// What the decoder's rejection lets through: short commands however they are said, and no
// command out of continuous talk.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "platform/fake/memory_settings.h"
#include "platform/wav/wav_file.h"
#include "speech/espeak/espeak_voice.h"
#include "speech/pocketsphinx/speech_models.h"
#include "speech/pocketsphinx/sphinx_decoder.h"

namespace orvoca::speech {
namespace {

using Samples = std::vector<int16_t>;

const std::vector<std::string> kChinesePhrases = {
    "暂停控制", "继续控制", "停止控制", "语音控制", "我的电脑", "显示桌面", "复制", "粘贴",
    "抓屏",     "关机",     "重启",     "注销",     "剪切",     "全选",     "撤销", "保存",
    "关闭窗口", "最大化",   "最小化",   "回收站",   "录音",     "刷新",     "静音", "打开浏览器"};
const std::vector<std::string> kEnglishPhrases = {
    "open notepad", "close window", "copy that!", "paste",       "select all",  "undo",
    "redo",         "save file",    "new tab",    "scroll down", "scroll up",   "go back",
    "zoom in",      "zoom out",     "volume up",  "stop music",  "lock screen", "show desktop"};

Samples said(const std::string& text, const char* voice, int speed) {
    return espeakSpeech(text, voice, speed).value_or(Samples{});
}

// The stretch of `s` between its first and last loud sample.
Samples trimmed(const Samples& s) {
    size_t first = 0, last = s.size();
    while (first < last && std::abs(s[first]) <= 500) ++first;
    while (last > first && std::abs(s[last - 1]) <= 500) --last;
    return Samples(s.begin() + long(first), s.begin() + long(last));
}

void append(Samples& to, const Samples& more) {
    to.insert(to.end(), more.begin(), more.end());
}

void appendSilence(Samples& to, double seconds) {
    to.insert(to.end(), static_cast<size_t>(seconds * 16000), 0);
}

// Feeds audio in 32 ms steps as the recognizer does; the phrases heard.
std::vector<std::string> heard(SphinxDecoder& decoder, const Samples& audio) {
    std::vector<std::string> phrases;
    for (size_t at = 0; at < audio.size(); at += 512) {
        auto text = decoder.process(audio.data() + at, std::min<size_t>(512, audio.size() - at));
        if (text && !text->empty()) phrases.push_back(*text);
    }
    return phrases;
}

// A decoder listening for the phrases that has heard a few of them, as in a session: the first
// utterances are heard while the channel normalisation is still learning the audio.
std::unique_ptr<SphinxDecoder> decoderFor(RecognitionLanguage language,
                                          const std::vector<std::string>& phrases) {
    MemorySettings settings;
    auto setup = languageSetup(language, settings);
    auto decoder = setup ? SphinxDecoder::open(*setup) : nullptr;
    if (!decoder || !decoder->listenForPhrases(phrases, 50)) return nullptr;
    const char* voice = language == RecognitionLanguage::English ? "en-us" : "cmn-latn-pinyin";
    Samples warm;
    for (size_t i = 0; i < 3; ++i) {
        appendSilence(warm, 1.0);
        append(warm, said(phrases[i], voice, 160));
    }
    appendSilence(warm, 1.0);
    heard(*decoder, warm);
    decoder->reset();
    return decoder;
}

// A short phrase said slowly, or word by word with a short pause (0.15 s) between its words, as
// people say commands, is heard, and nothing else is.
TEST(Rejection, ShortPhrasesSaidSlowlyOrWordByWordAreHeard) {
    struct Case {
        RecognitionLanguage language;
        const char* voice;
        std::string phrase;
        int speed;  // 0: word by word
    };
    const Case cases[] = {
        {RecognitionLanguage::English, "en-us", "undo", 100},
        {RecognitionLanguage::English, "en-us", "go back", 0},
        {RecognitionLanguage::English, "en-us", "new tab", 0},
        {RecognitionLanguage::Chinese, "cmn-latn-pinyin", "关机", 0},
        {RecognitionLanguage::Chinese, "cmn-latn-pinyin+m3", "粘贴", 100},
    };
    auto english = decoderFor(RecognitionLanguage::English, kEnglishPhrases);
    auto chinese = decoderFor(RecognitionLanguage::Chinese, kChinesePhrases);
    ASSERT_TRUE(english && chinese);
    for (const Case& c : cases) {
        Samples audio;
        appendSilence(audio, 0.3);
        if (c.speed > 0) {
            append(audio, said(c.phrase, c.voice, c.speed));
        } else {
            // English words at their spaces, Chinese character by character.
            const bool spaced = c.phrase.find(' ') != std::string::npos;
            for (size_t at = 0; at < c.phrase.size();) {
                const size_t length =
                    spaced ? std::min(c.phrase.find(' ', at), c.phrase.size()) - at : 3;
                if (at > 0) appendSilence(audio, 0.15);
                append(audio, trimmed(said(c.phrase.substr(at, length), c.voice, 140)));
                at += length + (spaced ? 1 : 0);
            }
        }
        appendSilence(audio, 1.0);
        SphinxDecoder& decoder = c.language == RecognitionLanguage::English ? *english : *chinese;
        EXPECT_EQ(heard(decoder, audio), std::vector<std::string>{c.phrase})
            << c.phrase << " by " << c.voice << (c.speed > 0 ? " slowly" : " word by word");
        decoder.reset();
    }
}

// Talk that holds words of the phrases, said on without a break, fires no command; a command
// said after it, after a pause, is heard.
TEST(Rejection, TalkHoldingPhraseWordsIsNoCommand) {
    struct Case {
        RecognitionLanguage language;
        const char* voice;
        std::vector<std::string> talk;
        std::string command;
    };
    const Case cases[] = {
        {RecognitionLanguage::Chinese,
         "cmn-latn-pinyin",
         {"上次你发给我的那份报告我已经看完了。", "我下午把文件保存好以后再发给你一份新的。",
          "你记得先复制一份留着，免得又找不到了。", "昨天我的电脑突然坏了，修了一个多小时才好。",
          "后来才知道是系统要更新，重启了好几次。",
          "我儿子说晚上不用的时候最好关机，省电也对机器好。"},
         "显示桌面"},
        {RecognitionLanguage::English,
         "en-us",
         {"I will save the new version this afternoon and send it to you.",
          "please keep a copy somewhere safe so we don't lose it again.",
          "my computer broke down yesterday and it took an hour to fix.",
          "if it rains we can watch a film or just stay at home.",
          "oh, I have to go now, the children are coming out of school."},
         "show desktop"},
    };
    for (const Case& c : cases) {
        const bool english = c.language == RecognitionLanguage::English;
        auto decoder = decoderFor(c.language, english ? kEnglishPhrases : kChinesePhrases);
        ASSERT_TRUE(decoder);
        std::string paragraph;
        for (const auto& sentence : c.talk) paragraph += sentence + " ";
        for (int speed : {140, 175}) {
            Samples audio;
            appendSilence(audio, 0.3);
            append(audio, said(paragraph, c.voice, speed));
            appendSilence(audio, 1.2);
            append(audio, said(c.command, c.voice, 160));
            appendSilence(audio, 1.0);
            EXPECT_EQ(heard(*decoder, audio), std::vector<std::string>{c.command})
                << c.voice << " at " << speed;
            decoder->reset();
        }
    }
}

// A phrase said right after other speech is a piece of that talk; after a pause it is a command,
// and so it is at once when the audio starts anew (control stopped and started again) and after
// a shorter pause when what came before was a command.
TEST(Rejection, APhraseRightAfterTalkIsNoCommandButAfterAPauseItIs) {
    auto decoder = decoderFor(RecognitionLanguage::Chinese, kChinesePhrases);
    ASSERT_TRUE(decoder);
    const Samples talk = trimmed(said("我下午把文件整理好以后再发给你", "cmn-latn-pinyin", 160));
    const Samples phrase = trimmed(said("保存", "cmn-latn-pinyin", 160));
    auto talkThenPhrase = [&](double gap, bool anew) {
        Samples before;
        appendSilence(before, 0.3);
        append(before, talk);
        Samples after;
        appendSilence(after, gap);
        append(after, phrase);
        appendSilence(after, 1.0);
        auto phrases = heard(*decoder, before);
        if (anew) decoder->reset();
        for (const auto& p : heard(*decoder, after)) phrases.push_back(p);
        decoder->reset();
        return phrases;
    };
    EXPECT_TRUE(talkThenPhrase(0.35, false).empty());
    EXPECT_EQ(talkThenPhrase(1.0, false), std::vector<std::string>{"保存"});
    EXPECT_EQ(talkThenPhrase(0.35, true), std::vector<std::string>{"保存"});

    // Commands may follow each other more quickly than they may follow talk.
    Samples commands;
    appendSilence(commands, 0.3);
    append(commands, trimmed(said("复制", "cmn-latn-pinyin", 160)));
    appendSilence(commands, 0.5);
    append(commands, phrase);
    appendSilence(commands, 1.0);
    EXPECT_EQ(heard(*decoder, commands), (std::vector<std::string>{"复制", "保存"}));
}

double power(const Samples& s) {
    double sum = 0;
    for (int16_t v : s) sum += double(v) * v;
    return sum / double(std::max<size_t>(1, s.size()));
}

// Four other voices saying the talk lines at once, on and on, each starting on another line.
class OtherPeopleTalking {
public:
    OtherPeopleTalking(const std::vector<std::string>& talk, const std::string& voice)
        : room_(16000 * 12, 0.0) {
        const char* variants[] = {"+m1", "+f1", "+m4", "+f4"};
        for (size_t v = 0; v < 4; ++v) {
            Samples lines;
            for (size_t line = v; lines.size() < room_.size(); ++line)
                append(lines, said(talk[line % talk.size()], (voice + variants[v]).c_str(), 165));
            for (size_t i = 0; i < room_.size(); ++i) room_[i] += lines[i];
        }
        for (double v : room_) power_ += v * v;
        power_ /= double(room_.size());
    }
    // `spoken` with 1.5 s of silence before and after, said over the room from `offset` on with
    // the room `belowDb` under it; or the room alone.
    Samples over(const Samples& spoken, double belowDb, size_t offset, bool alone) const {
        const double scale = std::sqrt(power(spoken) / power_) * std::pow(10.0, -belowDb / 20);
        Samples audio;
        appendSilence(audio, 1.5);
        append(audio, spoken);
        appendSilence(audio, 1.5);
        for (size_t i = 0; i < audio.size(); ++i) {
            const double other = room_[(offset + i) % room_.size()] * scale;
            const double mine = alone ? 0.0 : audio[i];
            audio[i] = static_cast<int16_t>(std::clamp(mine + other, -32768.0, 32767.0));
        }
        return audio;
    }

private:
    std::vector<double> room_;
    double power_ = 0;
};

const std::vector<std::string> kChineseTalk = {
    "上次你发给我的那份报告我已经看完了，写得很好。", "昨天我们去公园走了走，天气特别好。",
    "后来才知道是系统要更新，重启了好几次。", "我儿子说晚上想吃饺子，你要不要一起来。"};

// Four other voices talking on, from well before a phrase until well after it, 15 or 10 dB below
// it: the phrase is heard (without a pause in the room to end it; at 10 dB one may go unheard,
// none is heard as another), a sentence said as loud is no command, and the talk alone fires
// nothing.
TEST(Rejection, APhraseSaidOverOtherPeopleTalkingIsHeard) {
    struct Case {
        RecognitionLanguage language;
        const char* voice;
        std::vector<std::string> talk;
        std::vector<std::string> phrases;
        std::string sentence;
        double belowDb;
        size_t mayMiss;  // phrases that may go unheard (never heard as another phrase)
    };
    const std::vector<std::string> englishTalk = {
        "my computer broke down yesterday and it took an hour to fix.",
        "if it rains we can watch a film or just stay at home.",
        "the manager told me she has to travel on Wednesday afternoon.",
        "oh, I have to go now, the children are coming out of school."};
    const Case cases[] = {
        {RecognitionLanguage::Chinese,
         "cmn-latn-pinyin",
         kChineseTalk,
         {"关闭窗口", "复制", "打开浏览器"},
         "我下午把文件整理好以后再发给你",
         15,
         0},
        {RecognitionLanguage::English,
         "en-us",
         englishTalk,
         {"close window", "paste", "volume up"},
         "please keep a copy somewhere safe so we don't lose it",
         15,
         0},
        {RecognitionLanguage::Chinese,
         "cmn-latn-pinyin",
         kChineseTalk,
         {"重启", "刷新", "关机", "全选"},
         "你记得先复制一份留着，免得又找不到了",
         10,
         1},
        {RecognitionLanguage::English,
         "en-us",
         englishTalk,
         {"paste", "zoom in", "redo", "stop music", "copy that!", "save file"},
         "I will save the new version this afternoon and send it to you",
         10,
         1},
    };
    for (const Case& c : cases) {
        const bool english = c.language == RecognitionLanguage::English;
        auto decoder = decoderFor(c.language, english ? kEnglishPhrases : kChinesePhrases);
        ASSERT_TRUE(decoder);
        const OtherPeopleTalking room(c.talk, c.voice);
        // Said over the room from `offset` on: the phrases, and the sentence, which may hold a
        // phrase's words; or the room alone.
        auto overTheRoom = [&](const std::string& text, size_t offset, bool alone) {
            auto phrases = heard(
                *decoder, room.over(trimmed(said(text, c.voice, 160)), c.belowDb, offset, alone));
            decoder->reset();
            return phrases;
        };
        size_t offset = 0, missed = 0;
        for (const std::string& phrase : c.phrases) {
            const auto phrases = overTheRoom(phrase, offset, false);
            if (phrases.empty()) ++missed;
            EXPECT_TRUE(phrases.empty() || phrases == std::vector<std::string>{phrase})
                << phrase << " " << c.belowDb << " dB over the room";
            EXPECT_TRUE(overTheRoom(phrase, offset, true).empty())
                << "the room around " << phrase << " at " << c.belowDb << " dB";
            offset += 16000 * 4;
        }
        EXPECT_LE(missed, c.mayMiss) << c.phrases.front() << "... " << c.belowDb << " dB";
        EXPECT_TRUE(overTheRoom(c.sentence, offset, false).empty())
            << c.sentence << " " << c.belowDb << " dB over the room";
    }
}

// Over other people talking, a phrase said with a word before it ("不保存", "别关机": don't) is
// no command: the grammar fitted the phrase onto the end of what was said (without the rule for
// that, 8 of these 10 fired a phrase).
TEST(Rejection, APhraseWithAWordBeforeItOverOtherPeopleTalkingIsNoCommand) {
    auto decoder = decoderFor(RecognitionLanguage::Chinese, kChinesePhrases);
    ASSERT_TRUE(decoder);
    const OtherPeopleTalking room(kChineseTalk, "cmn-latn-pinyin");
    size_t offset = 0;
    for (double belowDb : {15.0, 10.0}) {
        for (const char* text : {"别关机", "不保存", "别复制", "别刷新", "没全选"}) {
            const Samples spoken = trimmed(said(text, "cmn-latn-pinyin", 160));
            EXPECT_EQ(heard(*decoder, room.over(spoken, belowDb, offset, false)),
                      std::vector<std::string>{})
                << text << " " << belowDb << " dB over the room";
            decoder->reset();
            offset += 16000 * 4;
        }
    }
}

// The decoders of the Chinese routes: the mapped one always, each Mandarin model of
// ../shared/models/zh when it is there.
std::vector<std::pair<std::string, std::unique_ptr<SphinxDecoder>>> chineseRouteDecoders() {
    std::vector<std::pair<std::string, std::unique_ptr<SphinxDecoder>>> decoders;
    decoders.emplace_back("mapped", decoderFor(RecognitionLanguage::Chinese, kChinesePhrases));
    const char* models = std::getenv("ORVOCA_MANDARIN_MODELS");
    if (models == nullptr || *models == '\0') return decoders;
    for (const char* model : {"tdt_sc_8k", "mandarin_ptm3_notone_3s_8k.cd_ptm_5000"}) {
        LanguageSetup setup;
        setup.files = {std::filesystem::path(models) / model,
                       std::filesystem::path(models) / "mandarin_notone.dic",
                       {}};
        setup.mandarinModel = true;
        setup.sampleRate = modelSampleRate(setup.files.acousticModel);
        auto decoder = SphinxDecoder::open(setup);
        if (decoder && decoder->listenForPhrases(kChinesePhrases, 50))
            decoders.emplace_back(model, std::move(decoder));
    }
    return decoders;
}

// A beep, a whistle or a test tone is never a phrase, on any Chinese route (a steady 300 Hz
// tone was heard as 关机 or 重启 through the Mandarin models).
TEST(Rejection, APureToneIsNeverAPhrase) {
    auto decoders = chineseRouteDecoders();
    if (decoders.size() == 1)
        std::printf("the Mandarin models are not at ../shared/models/zh: mapped route only\n");
    struct Tone {
        const char* name;
        std::vector<std::pair<double, double>> sines;  // frequency, amplitude
    };
    const Tone tones[] = {{"300 Hz", {{300, 9000}}},
                          {"1000 Hz", {{1000, 9000}}},
                          {"440 and 660 Hz", {{440, 6000}, {660, 4000}}}};
    for (auto& [route, decoder] : decoders) {
        ASSERT_TRUE(decoder) << route;
        for (const Tone& tone : tones) {
            Samples audio;
            appendSilence(audio, 0.5);
            for (size_t i = 0; i < 24000; ++i) {
                double value = 0;
                for (const auto& [frequency, amplitude] : tone.sines)
                    value += amplitude * std::sin(2 * M_PI * frequency * double(i) / 16000);
                audio.push_back(static_cast<int16_t>(value));
            }
            appendSilence(audio, 1.0);
            EXPECT_TRUE(heard(*decoder, audio).empty()) << tone.name << " through " << route;
            decoder->reset();
        }
    }
}

// A single syllable of talk after a pause (喂 on the phone, a word of a real recording) is no
// phrase of two or more, however the grammar draws it out; two-syllable phrases said by the same
// voices are heard. The real recording (../shared/speech/real-zh) was heard as 刷新.
TEST(Rejection, OneSyllableOfTalkIsNoLongerPhrase) {
    auto decoder = decoderFor(RecognitionLanguage::Chinese, kChinesePhrases);
    ASSERT_TRUE(decoder);
    auto alone = [&](const Samples& speech) {
        Samples audio;
        appendSilence(audio, 0.3);
        append(audio, speech);
        appendSilence(audio, 1.0);
        auto phrases = heard(*decoder, audio);
        decoder->reset();
        return phrases;
    };
    for (const char* voice : {"cmn-latn-pinyin", "cmn-latn-pinyin+m3", "cmn-latn-pinyin+f2"}) {
        EXPECT_TRUE(alone(said("喂", voice, 140)).empty()) << voice;
        for (const char* phrase : {"保存", "刷新"})
            EXPECT_EQ(alone(said(phrase, voice, 160)), std::vector<std::string>{phrase}) << voice;
    }
    const char* shared = std::getenv("ORVOCA_SHARED_SPEECH");
    const auto real = readWavFile(std::filesystem::path(shared ? shared : "") / "real-zh" /
                                  "rapidasr-1657082555863994221829340016640.wav");
    if (!real) GTEST_SKIP() << "no recordings in ../shared/speech/real-zh";
    EXPECT_TRUE(alone(*real).empty());
}

// Audio that begins inside a word (a microphone opened, or the audio resumed, while the speaker
// was talking) never held the pause a command needs before it: the phrase it ends in is no
// command. The same audio after silence is one. The real recording (../shared/speech/real-zh)
// begins inside 呃 and was heard as 保存.
TEST(Rejection, AudioBeginningInsideAWordHoldsNoCommand) {
    auto decoder = decoderFor(RecognitionLanguage::Chinese, kChinesePhrases);
    ASSERT_TRUE(decoder);
    auto heardAfter = [&](double silence, const Samples& speech) {
        Samples audio;
        appendSilence(audio, silence);
        append(audio, speech);
        appendSilence(audio, 1.0);
        auto phrases = heard(*decoder, audio);
        decoder->reset();
        return phrases;
    };
    for (const char* phrase : {"刷新", "最小化", "关闭窗口", "我的电脑"}) {
        const Samples whole = trimmed(said(phrase, "cmn-latn-pinyin", 160));
        const Samples inside(whole.begin() + 960, whole.end());  // from 60 ms in
        EXPECT_TRUE(heardAfter(0, inside).empty()) << phrase;
        EXPECT_EQ(heardAfter(0.3, inside), std::vector<std::string>{phrase});
    }
    const char* shared = std::getenv("ORVOCA_SHARED_SPEECH");
    const auto real = readWavFile(std::filesystem::path(shared ? shared : "") / "real-zh" /
                                  "rapidasr-0478_00017.wav");
    if (!real) GTEST_SKIP() << "no recordings in ../shared/speech/real-zh";
    EXPECT_TRUE(heardAfter(0, *real).empty());
}

// A common word that is no phrase seldom fires one, also where a phrase sounds like it ("one"
// like "on", "no" like "zero"); the phrases are heard all the same. Last in this program: placed
// before the others, its synthesis changed what one of them heard.
TEST(Rejection, ACommonWordThatIsNoPhraseSeldomFiresOne) {
    const std::vector<std::string> phrases = {"on", "four", "stop", "left", "zero", "up"};
    MemorySettings settings;
    auto setup = languageSetup(RecognitionLanguage::English, settings);
    auto decoder = setup ? SphinxDecoder::open(*setup) : nullptr;
    ASSERT_TRUE(decoder && decoder->listenForPhrases(phrases, 50));
    int others = 0, fired = 0;
    for (const char* voice : {"en-us", "en-us+m3", "en-us+f2"}) {
        for (const std::string word :
             {"one", "no", "off", "down", "seven", "four", "stop", "left", "zero"}) {
            Samples audio;
            appendSilence(audio, 0.3);
            append(audio, said(word, voice, 150));
            appendSilence(audio, 1.0);
            const auto texts = heard(*decoder, audio);
            decoder->reset();
            if (std::find(phrases.begin(), phrases.end(), word) != phrases.end()) {
                EXPECT_EQ(texts, std::vector<std::string>{word}) << word << " by " << voice;
                continue;
            }
            ++others;
            if (!texts.empty()) ++fired;
        }
    }
    EXPECT_LE(fired * 10, others) << fired << " of " << others << " other words fired";
}

}  // namespace
}  // namespace orvoca::speech
