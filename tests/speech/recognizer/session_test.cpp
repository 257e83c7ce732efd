// SPDX-License-Identifier: GPL-3.0-or-later
// A recognizer session from its start: what is heard right after it, and one phrase at a time.

#include <QCoreApplication>
#include <chrono>
#include <thread>

#include "tests/speech/recognizer/recognizer_fixture.h"

namespace orvoca::test {
namespace {

[[maybe_unused]] auto* const application =
    ::testing::AddGlobalTestEnvironment(new QtTestApplication<QCoreApplication>);

// A phrase whose handling opens a modal window (its own event loop) is handled to its end
// before the next phrase is handed on, although the next was heard meanwhile.
TEST_F(Recognizer, OnePhraseIsHandledAtATimeWhileItsModalWindowIsOpen) {
    useWav(utterances({"复制", "粘贴"}, "cmn-latn-pinyin", 160));
    std::vector<std::string> log;
    recognizer.setPhraseHandler([&](const std::string& phrase) {
        log.push_back("begin " + phrase);
        if (phrase == "复制") {
            // As a message box would: the event loop runs until the whole file was heard.
            EXPECT_TRUE(processEventsUntil([&] { return ended; }, std::chrono::minutes(2)));
        }
        log.push_back("end " + phrase);
    });
    ASSERT_TRUE(recognizer.startRecognition(RecognitionLanguage::Chinese));
    recognizer.setPhraseList({"复制", "粘贴", "抓屏"});
    waitUntilEnded();
    QCoreApplication::processEvents();
    EXPECT_EQ(log, (std::vector<std::string>{"begin 复制", "end 复制", "begin 粘贴", "end 粘贴"}));
    recognizer.stopRecognition();
}

// A command said at once after the start is heard, even when the phrase list comes a moment
// later (the core reads its scheme in between) and the audio arrives faster than real time.
TEST_F(Recognizer, ACommandSaidRightAfterTheStartIsHeard) {
    Samples audio = silence(0.3);
    append(audio, spoken("显示桌面", "cmn-latn-pinyin", 170));
    append(audio, silence(1.0));
    useWav(audio);
    ASSERT_TRUE(recognizer.startRecognition(RecognitionLanguage::Chinese));
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    recognizer.setPhraseList({"显示桌面", "复制", "停止控制"});
    waitUntilEnded();
    EXPECT_EQ(phrases, std::vector<std::string>{"显示桌面"});
    recognizer.stopRecognition();

    // English, whose start would otherwise listen for dictation until the list arrives.
    phrases.clear();
    ended = false;
    audio = silence(0.3);
    append(audio, spoken("show desktop", "en-us", 170));
    append(audio, silence(1.0));
    useWav(audio);
    ASSERT_TRUE(recognizer.startRecognition(RecognitionLanguage::English));
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    recognizer.setPhraseList({"show desktop", "close window"});
    waitUntilEnded();
    EXPECT_EQ(phrases, std::vector<std::string>{"show desktop"});
}

}  // namespace
}  // namespace orvoca::test
