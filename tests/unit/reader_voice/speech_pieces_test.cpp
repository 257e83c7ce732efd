// SPDX-License-Identifier: GPL-3.0-or-later
#include "reader/voice/speech_pieces.h"

#include <gtest/gtest.h>

namespace orvoca::speech {
namespace {

// Checks how text is cut for speech: into pieces of one script each, with a voice for every piece,
// and how reading can start at a given character. The rule behind the splitting tests is that the
// pieces, joined again, give back the input byte for byte, even where it is not valid UTF-8.
// expectPieces compares text and script by position and then checks that rule for a whole table of
// inputs.
struct Expected {
    std::string text;
    Script script;
};

void expectPieces(const std::string& text, const std::vector<Expected>& expected) {
    const auto pieces = speechPieces(text);
    // Stops before the loop could index past the shorter list. It leaves only this helper, so the
    // calling test goes on to its next text.
    ASSERT_EQ(pieces.size(), expected.size()) << text;
    std::string joined;
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        EXPECT_EQ(pieces[i].text, expected[i].text) << text;
        EXPECT_EQ(pieces[i].script, expected[i].script) << text << " piece " << i;
        joined += pieces[i].text;
    }
    EXPECT_EQ(joined, text) << "nothing lost or added";
}

TEST(SpeechPieces, RunsOfOneScriptEndingAtClausePunctuation) {
    expectPieces("你好，世界。", {{"你好，", Script::Han}, {"世界。", Script::Han}});
    expectPieces("我用Linux电脑",
                 {{"我用", Script::Han}, {"Linux", Script::Latin}, {"电脑", Script::Han}});
    // A blank stays with the run before it, but one that follows clause punctuation opens the next
    // piece, as \" world.\" does below.
    expectPieces("打开 Firefox 浏览器",
                 {{"打开 ", Script::Han}, {"Firefox ", Script::Latin}, {"浏览器", Script::Han}});
    expectPieces("Hello, world.", {{"Hello,", Script::Latin}, {" world.", Script::Latin}});
    // Digits and signs go with the letters around them; a letterless clause joins the one before,
    // at the start the one after.
    expectPieces("第3章。2024！", {{"第3章。2024！", Script::Han}});
    expectPieces("123，你好", {{"123，你好", Script::Han}});
    expectPieces("，。!?", {{"，。!?", Script::None}});
    expectPieces("", {});
}

TEST(SpeechPieces, LongRunsAndOddBytesAreCutWithoutLoss) {
    const std::string longRun(1000, 'a');
    const auto pieces = speechPieces(longRun);
    ASSERT_GT(pieces.size(), 1u);
    std::string joined;
    for (const auto& piece : pieces) {
        // The limit counts bytes, not characters, so 1000 of them need at least five pieces.
        EXPECT_LE(piece.text.size(), 240u);
        joined += piece.text;
    }
    EXPECT_EQ(joined, longRun);

    // Invalid UTF-8 and a sequence cut at the end stay in the text.
    const std::string odd = "ab\xFF\xC3 你\xE4\xBD";
    std::string oddJoined;
    for (const auto& piece : speechPieces(odd)) oddJoined += piece.text;
    EXPECT_EQ(oddJoined, odd);
}

TEST(SpeechPieces, EachRunGetsAVoiceThatReadsItsScript) {
    const std::string mandarin(kMandarinSelector);
    const std::string english(kEnglishSelector);
    struct Case {
        std::string text;
        VoiceChoice chosen;
        std::vector<std::string> voices;
    };
    // The flag beside the chosen voice tells whether it reads Han. With true it keeps the Han runs
    // and Latin ones go to the English voice; with false it keeps the Latin runs and Han ones go
    // to the Mandarin voice. Text without letters stays with the chosen voice either way.
    const std::vector<Case> cases = {
        {"我用Linux电脑", {mandarin, true}, {mandarin, english, mandarin}},
        {"Hello 你好", {"gmw/en-US", false}, {"gmw/en-US", mandarin}},
        {"粤语Cantonese", {"sit/yue", true}, {"sit/yue", english}},
        {"Bonjour 世界", {"roa/fr", false}, {"roa/fr", mandarin}},
        {"123", {mandarin, true}, {mandarin}},
        {"123", {"gmw/en-US", false}, {"gmw/en-US"}},
    };
    for (const auto& c : cases) {
        std::vector<std::string> voices;
        for (const auto& piece : voicedPieces(c.text, c.chosen)) voices.push_back(piece.voice);
        EXPECT_EQ(voices, c.voices) << c.text;
    }
}

TEST(SpeechPieces, FromCharacterCountsCodePoints) {
    // The two Chinese characters take six bytes in UTF-8 but count as two.
    EXPECT_EQ(fromCharacter("你好world", 2), "world");
    EXPECT_EQ(fromCharacter("你好world", 0), "你好world");
    // A start past the end gives an empty text, not an error.
    EXPECT_EQ(fromCharacter("你好", 9), "");
}

}  // namespace
}  // namespace orvoca::speech
