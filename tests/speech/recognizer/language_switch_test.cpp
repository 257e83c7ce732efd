// SPDX-License-Identifier: GPL-3.0-or-later
// One recognizer through starts of both languages and both kinds of listening: each start keeps
// only the models it needs, and what it hears is still right.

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

}  // namespace
}  // namespace orvoca::test
