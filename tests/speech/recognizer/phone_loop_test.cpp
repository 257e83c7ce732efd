// SPDX-License-Identifier: GPL-3.0-or-later
// The phone loop searched only where a verdict needs it: each utterance gets the verdict, and
// where the loop was searched the measures, of a decoder whose loop searched all it heard.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "platform/fake/memory_settings.h"
#include "speech/espeak/espeak_voice.h"
#include "speech/pocketsphinx/speech_models.h"
#include "speech/pocketsphinx/sphinx_decoder.h"

namespace orvoca::speech {
namespace {

using Samples = std::vector<int16_t>;

const std::vector<std::string> kPhrases = {
    "open notepad", "close window",
    "paste",        "select all",
    "undo",         "save file",
    "volume up",    "go back",
    "show desktop", "scroll down to the end of the page and select it all"};

Samples said(const std::string& text, const char* voice = "en-us") {
    return espeakSpeech(text, voice, 160).value_or(Samples{});
}

void append(Samples& to, const Samples& more) {
    to.insert(to.end(), more.begin(), more.end());
}

void appendSilence(Samples& to, double seconds) {
    to.insert(to.end(), static_cast<size_t>(seconds * 16000), 0);
}

// Four other voices talking on over `audio` from `from`, 15 dB below `level` in power.
void addTalkBelow(Samples& audio, size_t from, const Samples& level) {
    const std::vector<std::string> lines = {
        "my computer broke down yesterday and it took an hour to fix.",
        "if it rains we can watch a film or just stay at home.",
        "the manager told me she has to travel on Wednesday afternoon.",
        "oh, I have to go now, the children are coming out of school."};
    std::vector<double> room(audio.size() - from, 0.0);
    const char* voices[] = {"en-us+m1", "en-us+f1", "en-us+m4", "en-us+f4"};
    for (size_t v = 0; v < 4; ++v) {
        Samples talk;
        for (size_t line = v; talk.size() < room.size(); ++line)
            append(talk, said(lines[line % lines.size()], voices[v]));
        for (size_t i = 0; i < room.size(); ++i) room[i] += talk[i];
    }
    double levelPower = 0, roomPower = 0;
    for (int16_t v : level) levelPower += double(v) * v;
    for (double v : room) roomPower += v * v;
    const double scale = std::sqrt(levelPower / double(std::max<size_t>(1, level.size())) /
                                   (roomPower / double(room.size()))) *
                         std::pow(10.0, -15.0 / 20);
    for (size_t i = 0; i < room.size(); ++i)
        audio[from + i] =
            static_cast<int16_t>(std::clamp(audio[from + i] + room[i] * scale, -32768.0, 32767.0));
}

struct Heard {
    std::string text;
    PhraseJudgement judgement;
};

std::vector<Heard> hear(SphinxDecoder& decoder, const Samples& audio) {
    std::vector<Heard> heard;
    for (size_t at = 0; at < audio.size(); at += 512) {
        auto text = decoder.process(audio.data() + at, std::min<size_t>(512, audio.size() - at));
        if (text) heard.push_back({*text, decoder.lastJudgement()});
    }
    return heard;
}

// Talk (its loop waits past the first seconds and is dropped), commands after it with and
// without a pause, a sentence out of the list (heard a second time), a long phrase and a command
// inside a long utterance of other voices (their loop waits past the first seconds, then
// searches all at the verdict).
TEST(PhoneLoop, SearchingOnlyWhereAVerdictNeedsItChangesNoVerdictNorMeasure) {
    MemorySettings settings;
    const auto setup = languageSetup(RecognitionLanguage::English, settings);
    ASSERT_TRUE(setup);
    auto asNeeded = SphinxDecoder::open(*setup);
    auto everything = SphinxDecoder::open(*setup);
    ASSERT_TRUE(asNeeded && everything);
    ASSERT_TRUE(asNeeded->listenForPhrases(kPhrases, 50));
    ASSERT_TRUE(everything->listenForPhrases(kPhrases, 50));
    everything->measureEveryPhrase(true);

    Samples audio;
    appendSilence(audio, 1.0);
    append(audio, said("my computer broke down yesterday and it took an hour to fix, so I went "
                       "for a walk and came back when the shop had closed."));
    appendSilence(audio, 1.0);
    append(audio, said("close window"));
    appendSilence(audio, 1.0);
    append(audio, said("the manager told me she has to travel on Wednesday afternoon."));
    appendSilence(audio, 0.2);
    append(audio, said("paste"));
    appendSilence(audio, 1.0);
    append(audio, said("please open the door"));
    appendSilence(audio, 1.0);
    append(audio, said("save file"));
    appendSilence(audio, 1.0);
    append(audio, said("scroll down to the end of the page and select it all"));
    appendSilence(audio, 1.0);
    const size_t roomFrom = audio.size();
    appendSilence(audio, 2.5);
    const Samples command = said("volume up");
    append(audio, command);
    appendSilence(audio, 1.5);
    addTalkBelow(audio, roomFrom, command);
    appendSilence(audio, 1.0);

    const auto lazily = hear(*asNeeded, audio);
    const auto fully = hear(*everything, audio);
    ASSERT_EQ(lazily.size(), fully.size());
    int measured = 0, skipped = 0, accepted = 0;
    for (size_t i = 0; i < lazily.size(); ++i) {
        SCOPED_TRACE("utterance " + std::to_string(i) + ": " + fully[i].judgement.phrase + ", " +
                     fully[i].judgement.rejectedBy);
        const PhraseJudgement& lazy = lazily[i].judgement;
        const PhraseJudgement& full = fully[i].judgement;
        EXPECT_EQ(lazily[i].text, fully[i].text);
        EXPECT_EQ(lazy.phrase, full.phrase);
        EXPECT_EQ(lazy.voicedOutside, full.voicedOutside);
        if (!fully[i].text.empty()) ++accepted;
        // A common word competing with the phrases is no phrase: nothing to measure.
        if (full.phrase.empty() || full.rejectedBy == "other word") continue;
        EXPECT_TRUE(full.measuredAgainstLoop);
        if (!lazy.measuredAgainstLoop) {
            ++skipped;
            EXPECT_FALSE(full.rejectedBy.empty());
            continue;
        }
        ++measured;
        EXPECT_EQ(lazy.rejectedBy, full.rejectedBy);
        EXPECT_EQ(lazy.confidence, full.confidence);
        EXPECT_EQ(lazy.surround, full.surround);
        EXPECT_EQ(lazy.surroundFrames, full.surroundFrames);
    }
    // Both ways were taken, and the commands were heard.
    EXPECT_GE(skipped, 1);
    EXPECT_GE(measured, 3);
    EXPECT_GE(accepted, 2);
}

}  // namespace
}  // namespace orvoca::speech
