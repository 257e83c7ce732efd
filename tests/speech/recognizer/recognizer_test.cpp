// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QCoreApplication>
#include <QFile>
#include <random>

#include "tests/speech/recognizer/recognizer_fixture.h"

namespace orvoca {
namespace {

using test::append;
using test::Recognizer;
using test::Samples;
using test::silence;
using test::spoken;
using test::utterances;

[[maybe_unused]] auto* const application =
    ::testing::AddGlobalTestEnvironment(new QtTestApplication<QCoreApplication>);

const std::vector<std::string> kControlPhrases = {"语音控制", "语音打字", "混合模式", "暂停控制",
                                                  "继续控制", "停止控制", "语音训练"};
const std::vector<std::string> kChineseCommands = {
    "我的电脑", "显示桌面",   "复制",       "粘贴",   "抓屏",       "关机",     "重启",
    "录音",     "剪切",       "打开浏览器", "撤销",   "保存",       "关闭窗口", "最大化",
    "最小化",   "任务管理器", "控制面板",   "回收站", "打开记事本", "刷新"};
const std::vector<std::string> kEnglishCommands = {"open notepad",
                                                   "close window",
                                                   "copy that!",
                                                   "paste",
                                                   "select all",
                                                   "undo",
                                                   "redo",
                                                   "save file",
                                                   "new tab",
                                                   "next page",
                                                   "previous page",
                                                   "scroll down",
                                                   "scroll up",
                                                   "press F5",
                                                   "minimize window",
                                                   "maximize window",
                                                   "show desktop",
                                                   "open browser",
                                                   "go back",
                                                   "go forward",
                                                   "zoom in",
                                                   "zoom out",
                                                   "play music",
                                                   "stop music",
                                                   "volume up",
                                                   "volume down",
                                                   "lock screen",
                                                   "take a screenshot",
                                                   "open calculator",
                                                   "switch window"};

Samples noise(double seconds) {
    std::mt19937 random(7);
    std::normal_distribution<double> gauss(0.0, 3000.0);
    Samples samples(static_cast<size_t>(seconds * 16000));
    for (auto& s : samples) s = static_cast<int16_t>(std::clamp(gauss(random), -32000.0, 32000.0));
    return samples;
}

// Phrases as one line, readable in a failure message.
std::string joined(const std::vector<std::string>& phrases) {
    std::string line;
    for (const auto& phrase : phrases) line += "[" + phrase + "]";
    return line;
}

const char* voiceFor(const std::string& phrase) {
    return static_cast<unsigned char>(phrase[0]) >= 0x80 ? "cmn-latn-pinyin" : "en-us";
}

struct Grammar {
    const char* name;
    RecognitionLanguage language;
    std::vector<std::string> phrases;
};

class EveryPhrase : public Recognizer,
                    public ::testing::WithParamInterface<std::tuple<int, int>> {};

const Grammar& grammar(int index) {
    static const std::vector<Grammar> grammars = {
        {"English", RecognitionLanguage::English, kEnglishCommands},
        {"Chinese", RecognitionLanguage::Chinese, [] {
             auto all = kChineseCommands;
             all.insert(all.end(), kControlPhrases.begin(), kControlPhrases.end());
             return all;
         }()}};
    return grammars[static_cast<size_t>(index)];
}

// True when `heard` is `said` with some phrases left out: nothing wrong, extra or out of order.
bool isSubsequence(const std::vector<std::string>& heard, const std::vector<std::string>& said) {
    size_t next = 0;
    for (const std::string& phrase : said) {
        if (next < heard.size() && heard[next] == phrase) ++next;
    }
    return next == heard.size();
}

// Every phrase of a grammar, said once at each pace, comes back exactly as listed and in order,
// and nothing unlisted or wrong comes back. English must be perfect. Chinese phrases reach the
// English acoustic model through mapped phones, and 停止控制 in espeak-ng's Mandarin sits at the
// edge of acceptance (the bench measures the rate): one of the 27 may be missed per pace.
TEST_P(EveryPhrase, IsRecognisedExactlyAsListed) {
    const auto [index, speed] = GetParam();
    const Grammar& g = grammar(index);
    const char* voice = g.language == RecognitionLanguage::English ? "en-us" : "cmn-latn-pinyin";
    const auto heard = hear(utterances(g.phrases, voice, speed), g.language, g.phrases);
    const size_t allowedMisses = g.language == RecognitionLanguage::English ? 0 : 1;
    EXPECT_TRUE(isSubsequence(heard, g.phrases))
        << "heard " << joined(heard) << "\nsaid  " << joined(g.phrases);
    EXPECT_GE(heard.size() + allowedMisses, g.phrases.size())
        << "heard " << joined(heard) << "\nsaid  " << joined(g.phrases);
    EXPECT_TRUE(problems.empty());
}

INSTANTIATE_TEST_SUITE_P(Grammars, EveryPhrase,
                         ::testing::Combine(::testing::Values(0, 1), ::testing::Values(170, 180)),
                         [](const auto& info) {
                             return std::string(grammar(std::get<0>(info.param)).name) +
                                    std::to_string(std::get<1>(info.param));
                         });

// The English phrase list of a scheme still ends with the Chinese control phrases.
TEST_F(Recognizer, EnglishListWithChineseControlPhrases) {
    std::vector<std::string> list = {"open notepad", "press F5", "copy that!"};
    list.insert(list.end(), kControlPhrases.begin(), kControlPhrases.end());
    const std::vector<std::string> said = {"press F5", "停止控制", "copy that!", "语音打字"};
    Samples audio = silence(0.3);
    for (const auto& phrase : said) {
        append(audio, spoken(phrase, voiceFor(phrase), 160));
        append(audio, silence(1.0));
    }
    EXPECT_EQ(joined(hear(audio, RecognitionLanguage::English, list)), joined(said));
}

// Speech outside the grammar and plain noise run nothing; a listed phrase said afterwards
// still comes through, so the recognizer was listening all along.
TEST_F(Recognizer, OutOfGrammarSpeechAndNoiseAreRejected) {
    Samples audio = silence(0.3);
    append(audio, spoken("我们明天早上八点在学校门口见面好不好", "cmn-latn-pinyin", 160));
    append(audio, silence(1.0));
    append(audio, noise(1.0));
    append(audio, silence(1.0));
    append(audio, spoken("显示桌面", "cmn-latn-pinyin", 160));
    append(audio, silence(1.0));
    std::vector<std::string> list = kChineseCommands;
    list.insert(list.end(), kControlPhrases.begin(), kControlPhrases.end());
    EXPECT_EQ(hear(audio, RecognitionLanguage::Chinese, list),
              std::vector<std::string>{"显示桌面"});
}

// A new phrase list applies from the next utterance on, without restarting the audio.
TEST_F(Recognizer, SwitchingThePhraseListTakesEffectForTheNextUtterance) {
    const std::string fifo = dir.filePath("stream").toStdString();
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    settings.setValue(Setting::AudioSource, "stream:" + fifo);
    ASSERT_TRUE(recognizer.startRecognition(RecognitionLanguage::Chinese));
    recognizer.setPhraseList({"复制", "关机"});
    QFile writer(QString::fromStdString(fifo));
    ASSERT_TRUE(writer.open(QIODevice::WriteOnly));
    auto say = [&](const std::string& phrase) {
        Samples audio = spoken(phrase, "cmn-latn-pinyin", 160);
        append(audio, silence(1.0));
        writer.write(reinterpret_cast<const char*>(audio.data()),
                     static_cast<qint64>(audio.size() * 2));
        writer.flush();
    };
    auto waitForPhrases = [&](size_t count) {
        processEventsUntil([&] { return phrases.size() >= count; }, std::chrono::minutes(1));
    };
    say("复制");
    waitForPhrases(1);
    recognizer.setPhraseList({"粘贴", "显示桌面"});
    say("复制");  // no longer listed
    say("显示桌面");
    waitForPhrases(2);
    writer.close();
    EXPECT_EQ(phrases, (std::vector<std::string>{"复制", "显示桌面"}));
    recognizer.stopRecognition();
}

// Once stopRecognition returns, nothing more is reported, even phrases already decoded.
TEST_F(Recognizer, NothingFollowsStopRecognition) {
    useWav(utterances({"复制", "粘贴", "抓屏"}, "cmn-latn-pinyin", 160));
    recognizer.setPhraseHandler([this](const std::string& phrase) {
        phrases.push_back(phrase);
        recognizer.stopRecognition();
    });
    ASSERT_TRUE(recognizer.startRecognition(RecognitionLanguage::Chinese));
    recognizer.setPhraseList({"复制", "粘贴", "抓屏"});
    processEventsUntil([&] { return !phrases.empty(); }, std::chrono::minutes(1));
    // The decoding thread is gone: whatever it queued is delivered (or dropped) now.
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(phrases, std::vector<std::string>{"复制"});
    EXPECT_FALSE(recognizer.isRunning());
}

// Without a Mandarin model Chinese serves phrase lists only: text mode is told that Chinese
// dictation is not installed instead of hearing nothing silently.
TEST_F(Recognizer, ChineseDictationNeedsAMandarinModel) {
    useWav(utterances({"显示桌面"}, "cmn-latn-pinyin", 160));
    ASSERT_TRUE(recognizer.startRecognition(RecognitionLanguage::Chinese));
    waitUntilEnded();
    EXPECT_TRUE(phrases.empty());
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_NE(problems[0].find("中文"), std::string::npos);
    EXPECT_NE(problems[0].find("没有安装"), std::string::npos);

    const SpeechAvailability found = probeSpeechModels(settings);
    EXPECT_TRUE(found.chinesePhrases);
    EXPECT_FALSE(found.chineseDictation);
    EXPECT_TRUE(found.englishPhrases);
    EXPECT_TRUE(found.englishDictation);
}

// English without a phrase list dictates with the language model.
TEST_F(Recognizer, EnglishWithoutAPhraseListDictates) {
    useWav(utterances({"open the window"}, "en-us", 150));
    ASSERT_TRUE(recognizer.startRecognition(RecognitionLanguage::English));
    waitUntilEnded();
    // espeak-ng's voice is far from the speakers the language model knows: the words need not
    // be right, but dictated words arrive.
    ASSERT_EQ(phrases.size(), 1u);
    EXPECT_FALSE(phrases[0].empty());
    EXPECT_TRUE(problems.empty());
}

// The start-up probe: the models load on a thread of their own and the answer comes through the
// event loop; a start meanwhile takes the decoder being opened; a loaded one, or a language
// without models, is answered at once.
TEST_F(Recognizer, PrepareLoadsTheModelsAwayFromTheCaller) {
    std::vector<bool> answers;
    auto record = [&answers](bool offered) { answers.push_back(offered); };
    // Chinese through the English model and English share one decoder: both wait for it.
    recognizer.prepare(RecognitionLanguage::Chinese, record);
    recognizer.prepare(RecognitionLanguage::English, record);
    EXPECT_TRUE(answers.empty());
    EXPECT_EQ(hear(utterances({"复制"}, "cmn-latn-pinyin", 170), RecognitionLanguage::Chinese,
                   {"复制", "粘贴"}),
              std::vector<std::string>{"复制"});
    ASSERT_TRUE(processEventsUntil([&] { return answers.size() == 2; }, std::chrono::minutes(2)));
    EXPECT_EQ(answers, (std::vector<bool>{true, true}));

    recognizer.prepare(RecognitionLanguage::Chinese, record);
    EXPECT_EQ(answers.size(), 3u);
    EXPECT_TRUE(answers.back());
    settings.setValue(Setting::EnglishModel, dir.filePath("no-model").toStdString());
    recognizer.prepare(RecognitionLanguage::English, record);
    EXPECT_EQ(answers, (std::vector<bool>{true, true, true, false}));
    EXPECT_TRUE(problems.empty());
}

// A language without a model, a missing file and a missing microphone: false, and the user
// learns why when the audio is the problem.
TEST_F(Recognizer, StartFailsWithoutModelOrAudio) {
    settings.setValue(Setting::AudioSource, "file:" + dir.filePath("none.wav").toStdString());
    EXPECT_FALSE(recognizer.startRecognition(RecognitionLanguage::English));
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_NE(problems[0].find("none.wav"), std::string::npos);

    settings.setValue(Setting::AudioSource, std::string(kMicrophoneSource));
    settings.setValue(Setting::Microphone, "不存在的麦克风");
    EXPECT_FALSE(recognizer.startRecognition(RecognitionLanguage::Chinese));
    ASSERT_EQ(problems.size(), 2u);
    EXPECT_NE(problems[1].find("不存在的麦克风"), std::string::npos);

    settings.setValue(Setting::EnglishModel, dir.filePath("no-model").toStdString());
    EXPECT_FALSE(recognizer.startRecognition(RecognitionLanguage::English));
    EXPECT_FALSE(recognizer.startRecognition(RecognitionLanguage::Chinese));
    EXPECT_FALSE(recognizer.isRunning());
    EXPECT_FALSE(recognizer.showTrainingDialog());
    const SpeechAvailability found = probeSpeechModels(settings);
    EXPECT_FALSE(found.chinesePhrases || found.englishPhrases);
}

}  // namespace
}  // namespace orvoca
