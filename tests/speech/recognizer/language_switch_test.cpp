// SPDX-License-Identifier: GPL-3.0-or-later
// One recognizer through starts of both languages and both kinds of listening: each start keeps
// only the models it needs, and what it hears is still right.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QCoreApplication>

#include "tests/speech/recognizer/recognizer_fixture.h"

namespace orvoca::test {
namespace {

[[maybe_unused]] auto* const application =
    ::testing::AddGlobalTestEnvironment(new QtTestApplication<QCoreApplication>);

// Chinese through the English model and English share their phrase decoder; dictation comes
// and goes between them.
TEST_F(Recognizer, StartsOfBothLanguagesAndDictationInTurn) {
    const std::vector<std::string> chinese = {"复制", "粘贴", "显示桌面"};
    const std::vector<std::string> english = {"show desktop", "close window", "select all"};
    EXPECT_EQ(
        hear(utterances({"粘贴"}, "cmn-latn-pinyin", 160), RecognitionLanguage::Chinese, chinese),
        std::vector<std::string>{"粘贴"});

    useWav(utterances({"open the window"}, "en-us", 150));
    phrases.clear();
    ended = false;
    ASSERT_TRUE(recognizer.startRecognition(RecognitionLanguage::English));
    waitUntilEnded();
    recognizer.stopRecognition();
    ASSERT_EQ(phrases.size(), 1u);
    EXPECT_FALSE(phrases[0].empty());
    EXPECT_TRUE(problems.empty());

    EXPECT_EQ(
        hear(utterances({"close window"}, "en-us", 160), RecognitionLanguage::English, english),
        std::vector<std::string>{"close window"});
    // The Chinese phrases given before are still pronounced right in the shared decoder.
    EXPECT_EQ(hear(utterances({"显示桌面", "复制"}, "cmn-latn-pinyin", 160),
                   RecognitionLanguage::Chinese, chinese),
              (std::vector<std::string>{"显示桌面", "复制"}));
}

// A session that dictates lets its phrase decoder go; a phrase list given later still gets one,
// and the phrases said after it are heard.
TEST_F(Recognizer, ADictatingSessionHearsAPhraseListGivenLater) {
    const std::string pipe = dir.filePath("microphone").toStdString();
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    settings.setValue(Setting::AudioSource, "stream:" + pipe);
    ASSERT_TRUE(recognizer.startRecognition(RecognitionLanguage::English));
    // The start's queued step: no list came, so the session dictates.
    QCoreApplication::processEvents();
    recognizer.setPhraseList({"show desktop", "close window"});

    const Samples audio = utterances({"close window"}, "en-us", 160);
    const int writer = ::open(pipe.c_str(), O_WRONLY | O_CLOEXEC);
    ASSERT_GE(writer, 0);
    const auto bytes = static_cast<ssize_t>(audio.size() * sizeof(audio[0]));
    EXPECT_EQ(::write(writer, audio.data(), size_t(bytes)), bytes);
    ::close(writer);
    waitUntilEnded();
    recognizer.stopRecognition();
    EXPECT_EQ(phrases, std::vector<std::string>{"close window"});
    EXPECT_TRUE(problems.empty());
}

}  // namespace
}  // namespace orvoca::test
