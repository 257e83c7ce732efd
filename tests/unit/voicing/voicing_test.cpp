// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <random>

#include "speech/audio/voicing_meter.h"
#include "speech/espeak/espeak_voice.h"

namespace orvoca::speech {
namespace {

using Samples = std::vector<int16_t>;

// Takes `s` by value, so the caller's phrase stays clean for the other cases. The fixed seed gives
// the same noise on each run, and the clamp keeps the sum within 16 bits before the cast.
Samples withNoise(Samples s, double rms) {
    std::mt19937 random(7);
    std::normal_distribution<double> gauss(0.0, rms);
    for (auto& v : s) v = static_cast<int16_t>(std::clamp(v + gauss(random), -32000.0, 32000.0));
    return s;
}

// Starts a fresh meter for each call, so nothing carries over between measurements. `piece` must
// be above zero or the loop never advances; the last piece may be shorter.
double voicedSeconds(const Samples& audio, size_t piece) {
    VoicingMeter meter;
    for (size_t at = 0; at < audio.size(); at += piece)
        meter.feed(audio.data() + at, std::min(piece, audio.size() - at));
    return meter.voicedSeconds();
}

TEST(VoicingMeter, SpeechIsVoicedAndNoiseOrSilenceIsNot) {
    const Samples chinese = espeakSpeech("关机", "cmn-latn-pinyin", 175).value();
    const Samples english = espeakSpeech("paste", "en-us+f2", 175).value();
    struct Case {
        const char* name;
        Samples audio;
        bool voiced;
    } cases[] = {
        {"Chinese phrase", chinese, true},
        {"English phrase, high voice", english, true},
        {"phrase in noise at about 20 dB", withNoise(chinese, 300), true},
        {"loud white noise", withNoise(Samples(16000, 0), 3000), false},
        {"quiet hiss", withNoise(Samples(16000, 0), 60), false},
        {"silence", Samples(16000, 0), false},
    };
    for (const Case& c : cases) {
        const double seconds = voicedSeconds(c.audio, 512);
        // Voiced cases need only reach a floor, while the others must give exactly zero, so even
        // one stretch of noise counted as voice fails.
        if (c.voiced)
            EXPECT_GE(seconds, 0.09) << c.name;
        else
            EXPECT_EQ(seconds, 0.0) << c.name;
    }
}

TEST(VoicingMeter, PiecesOfAnySizeCountAlikeAndResetStartsAgain) {
    const Samples speech = espeakSpeech("显示桌面", "cmn-latn-pinyin", 160).value();
    const double whole = voicedSeconds(speech, speech.size());
    // Without this floor, a meter that counted nothing would pass the equalities below with 0 ==
    // 0.
    EXPECT_GT(whole, 0.2);
    EXPECT_EQ(voicedSeconds(speech, 1), whole);
    // 333 does not divide the 512 used elsewhere, so the pieces break at other places; the total
    // must still match exactly.
    EXPECT_EQ(voicedSeconds(speech, 333), whole);

    VoicingMeter meter;
    meter.feed(speech.data(), speech.size());
    meter.reset();
    EXPECT_EQ(meter.voicedSeconds(), 0.0);
}

// Where the voice lies: a phrase placed after 1 s of silence and followed by 1 s more is voiced
// between its own edges, and none of it lies outside them.
TEST(VoicingMeter, PlacesTheVoiceInTime) {
    const Samples phrase = espeakSpeech("关机", "cmn-latn-pinyin", 175).value();
    Samples audio(16000, 0);
    audio.insert(audio.end(), phrase.begin(), phrase.end());
    audio.insert(audio.end(), 16000, 0);
    VoicingMeter meter;
    for (size_t at = 0; at < audio.size(); at += 512)
        meter.feed(audio.data() + at, std::min<size_t>(512, audio.size() - at));
    // The phrase starts at sample 16000, which is 1.0 s; one of 8000 samples would end at 1.5 s.
    const double end = 1.0 + double(phrase.size()) / 16000;
    // Both must hold a value before they are dereferenced below.
    ASSERT_TRUE(meter.firstVoiced() && meter.lastVoiced());
    EXPECT_GE(*meter.firstVoiced(), 1.0);
    EXPECT_LE(*meter.lastVoiced(), end + 0.03);
    EXPECT_EQ(meter.voicedSecondsOutside(1.0, end + 0.03), 0.0);
    // Shifted by half a second, a part of the voice lies outside.
    EXPECT_GT(meter.voicedSecondsOutside(1.5, end + 0.5), 0.0);
    // A window after the phrase leaves all the voice outside, provided the phrase ends before 3 s.
    EXPECT_EQ(meter.voicedSecondsOutside(3.0, 4.0), meter.voicedSeconds());

    // A reset must also forget the positions, not just the total.
    meter.reset();
    EXPECT_FALSE(meter.firstVoiced());
}

}  // namespace
}  // namespace orvoca::speech
