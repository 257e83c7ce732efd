// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "speech/audio/utterance_levels.h"

namespace orvoca::speech {
namespace {

using Samples = std::vector<int16_t>;

// A steady hiss of this RMS, `seconds` long.
Samples hiss(double seconds, double rms, unsigned seed) {
    std::mt19937 random(seed);
    std::normal_distribution<double> gauss(0.0, rms);
    Samples s(static_cast<size_t>(seconds * 16000));
    for (auto& v : s) v = static_cast<int16_t>(std::clamp(gauss(random), -32000.0, 32000.0));
    return s;
}

// A 200 Hz tone of this RMS added onto `s` from `from` for `seconds`.
void addTone(Samples& s, double from, double seconds, double rms) {
    const auto first = static_cast<size_t>(from * 16000);
    for (size_t i = first; i < first + static_cast<size_t>(seconds * 16000) && i < s.size(); ++i)
        s[i] = static_cast<int16_t>(
            std::clamp(s[i] + rms * std::sqrt(2.0) * std::sin(2 * M_PI * 200 * double(i) / 16000),
                       -32000.0, 32000.0));
}

std::optional<LevelStretch> stretchOf(const Samples& s) {
    UtteranceLevels levels;
    for (size_t at = 0; at < s.size(); at += 512)
        levels.feed(s.data() + at, std::min<size_t>(512, s.size() - at));
    return levels.loudStretch();
}

// Two words 20 dB over a steady room: the stretch holds both across a short pause between them,
// not a word beyond a long pause, and nothing stands out of a room only 6 dB louder for a moment.
TEST(UtteranceLevels, TheLoudStretchIsThePhraseOverTheRoom) {
    struct Case {
        const char* name;
        double pause, secondRms;
        std::optional<LevelStretch> expected;
    } cases[] = {
        {"short pause", 0.2, 3000, LevelStretch{1.0, 1.8}},
        {"long pause, quieter second word", 0.6, 2000, LevelStretch{1.0, 1.3}},
        {"no word standing out", 0.2, 0, std::nullopt},
    };
    for (const Case& c : cases) {
        Samples audio = hiss(3.0, 300, 3);
        if (c.secondRms > 0) {
            addTone(audio, 1.0, 0.3, 4000);
            addTone(audio, 1.3 + c.pause, 0.3, c.secondRms);
        } else {
            addTone(audio, 1.0, 0.3, 450);
        }
        const auto stretch = stretchOf(audio);
        ASSERT_EQ(stretch.has_value(), c.expected.has_value()) << c.name;
        if (!stretch) continue;
        EXPECT_NEAR(stretch->start, c.expected->start, 0.03) << c.name;
        // The smoothed level follows a fall a little late.
        EXPECT_GE(stretch->end, c.expected->end - 0.01) << c.name;
        EXPECT_LE(stretch->end, c.expected->end + 0.1) << c.name;
    }
}

// Outside the stretch kept (given in seconds of the utterance, the samples starting later) the
// audio is 30 dB quieter; inside it, untouched.
TEST(UtteranceLevels, QuietenedOutsideKeepsTheStretchAsItIs) {
    const Samples loud(16000, 10000);  // 1 s, from 0.5 s of the utterance on
    const Samples quietened = quietenedOutside(loud, 0.5, LevelStretch{0.8, 1.1}, 30);
    ASSERT_EQ(quietened.size(), loud.size());
    auto at = [&](double seconds) {
        return quietened[static_cast<size_t>((seconds - 0.5) * 16000)];
    };
    EXPECT_EQ(at(0.9), 10000);
    EXPECT_NEAR(at(0.6), 316, 2);
    EXPECT_NEAR(at(1.3), 316, 2);
    EXPECT_GT(at(0.795), 316);  // fading in, no click
    EXPECT_LT(at(0.795), 10000);
}

}  // namespace
}  // namespace orvoca::speech
