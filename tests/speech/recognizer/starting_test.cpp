// SPDX-License-Identifier: GPL-3.0-or-later
// Starts whose models load after the start returns: the interface thread keeps turning, what is
// said meanwhile is heard, and stops and restarts meanwhile end in the state asked for last.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QTimer>

#include "tests/speech/recognizer/recognizer_fixture.h"

namespace orvoca {
namespace {

using test::Recognizer;
using test::utterances;

[[maybe_unused]] auto* const application =
    ::testing::AddGlobalTestEnvironment(new QtTestApplication<QCoreApplication>);

const std::vector<std::string> kEnglishList = {"paste", "copy that!", "close window"};

class Starting : public Recognizer {
protected:
    Starting() {
        recognizer.setReadyHandler([this] { ++readies; });
    }

    // Starts as the core does in text mode (no list) or in command mode (the list at once).
    void start(bool dictation) {
        ASSERT_TRUE(recognizer.startRecognition(RecognitionLanguage::English));
        if (!dictation) recognizer.setPhraseList(kEnglishList);
    }

    int readies = 0;
};

// The dictation decoder of a first start in text mode loads while the interface thread's timer
// goes on beating; what was said from the start on is dictated once it is there.
TEST_F(Starting, TheInterfaceThreadTurnsWhileTheDictationDecoderLoads) {
    useWav(utterances({"open the window"}, "en-us", 150));
    int beatsWhileStarting = 0;
    QTimer beat;
    beat.setInterval(1);
    QObject::connect(&beat, &QTimer::timeout, [&] {
        if (recognizer.isStarting()) ++beatsWhileStarting;
    });
    beat.start();
    start(true);
    EXPECT_TRUE(recognizer.isStarting());
    ASSERT_TRUE(processEventsUntil([this] { return readies > 0; }, std::chrono::minutes(2)));
    EXPECT_FALSE(recognizer.isStarting());
    EXPECT_GT(beatsWhileStarting, 0);
    waitUntilEnded();
    ASSERT_EQ(phrases.size(), 1u);
    EXPECT_FALSE(phrases[0].empty());
    EXPECT_TRUE(problems.empty());
}

// Stopped at once, while the dictation decoder is loading: nothing is heard, not even once the
// decoder is there; the next start in text mode dictates with it.
TEST_F(Starting, AStopWhileTheDecoderLoadsIsHonoured) {
    useWav(utterances({"open the window"}, "en-us", 150));
    start(true);
    ASSERT_TRUE(recognizer.isStarting());
    recognizer.stopRecognition();
    EXPECT_FALSE(recognizer.isRunning());
    processEventsUntil([] { return false; }, std::chrono::seconds(3));
    EXPECT_TRUE(phrases.empty());
    EXPECT_EQ(readies, 0);
    EXPECT_FALSE(recognizer.isRunning());

    start(true);
    waitUntilEnded();
    EXPECT_GT(readies, 0);
    ASSERT_EQ(phrases.size(), 1u);
    EXPECT_FALSE(phrases[0].empty());
    EXPECT_TRUE(problems.empty());
}

// Text and command mode in quick turns, each start stopped before its models are there: the
// recognizer ends in the mode asked for last and hears as that mode does.
TEST_F(Starting, QuickModeChangesEndInTheLastOneAskedFor) {
    for (const bool endsDictating : {false, true}) {
        SCOPED_TRACE(endsDictating ? "ends in text mode" : "ends in command mode");
        useWav(utterances({"paste"}, "en-us", 160));
        phrases.clear();
        ended = false;
        for (const bool dictation : {true, false, true, false, true, false}) {
            start(dictation);
            recognizer.stopRecognition();
        }
        start(endsDictating);
        waitUntilEnded();
        EXPECT_TRUE(recognizer.isRunning());
        EXPECT_FALSE(recognizer.isStarting());
        ASSERT_EQ(phrases.size(), 1u);
        if (endsDictating) {
            EXPECT_FALSE(phrases[0].empty());
        } else {
            EXPECT_EQ(phrases[0], "paste");
        }
        recognizer.stopRecognition();
    }
    EXPECT_TRUE(problems.empty());
}

// Stopped while its thread makes the grammar of a long list, then started again at once with
// the same decoder: the new start waits for that thread and hears its own list.
TEST_F(Starting, AStartAfterAStopDuringALongGrammarHearsItsOwnList) {
    const std::string fifo = dir.filePath("stream").toStdString();
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const int keepOpen = ::open(fifo.c_str(), O_RDWR | O_CLOEXEC);  // silent, never ending
    ASSERT_GE(keepOpen, 0);
    settings.setValue(Setting::AudioSource, "stream:" + fifo);
    const std::string pool = "我的电脑显示桌面复制粘贴抓屏关机重启录音剪切打开浏览器撤销保存";
    std::vector<std::string> longList;
    for (size_t a = 0; a < pool.size(); a += 3) {
        for (size_t b = 0; b < pool.size(); b += 3) {
            for (size_t c = 0; c < pool.size() && longList.size() < 5000; c += 3)
                longList.push_back(pool.substr(a, 3) + pool.substr(b, 3) + pool.substr(c, 3));
        }
    }
    ASSERT_TRUE(recognizer.startRecognition(RecognitionLanguage::Chinese));
    recognizer.setPhraseList(longList);
    ASSERT_TRUE(processEventsUntil([this] { return readies > 0; }, std::chrono::minutes(2)));
    // The session's thread takes the list at its next read of the stream (every 50 ms) and
    // makes its grammar for much longer.
    processEventsUntil([] { return false; }, std::chrono::milliseconds(100));
    recognizer.stopRecognition();
    ::close(keepOpen);

    EXPECT_EQ(hear(utterances({"复制"}, "cmn-latn-pinyin", 170), RecognitionLanguage::Chinese,
                   {"复制", "粘贴"}),
              std::vector<std::string>{"复制"});
    EXPECT_TRUE(problems.empty());
}

}  // namespace
}  // namespace orvoca
