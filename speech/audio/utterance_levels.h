// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The level of 16 kHz audio frame by frame since a reset, in dB. A phrase said over other people
// talking ends in their voices, never in silence: a detector against the background keeps hearing
// speech, while the phrase's own level has long fallen away; and the voices around a phrase are
// part of its sentence only when they are about as loud as the phrase.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace orvoca::speech {

// A stretch of the utterance, in seconds since the reset.
struct LevelStretch {
    double start = 0, end = 0;
};

class UtteranceLevels {
public:
    // Takes audio in pieces of any size.
    void feed(const int16_t* samples, size_t count);
    // Seconds since the level last came within `belowPeak` dB of the loudest so far.
    double quietSeconds(double belowPeak) const;
    // The mean power from `start` to `end` (seconds since the reset), and outside that stretch,
    // in dB; nothing there counts as very quiet.
    double levelWithin(double start, double end) const;
    double levelOutside(double start, double end) const;
    // The level the smoothed levels outside that stretch mostly have (their median), in dB.
    double typicalOutside(double start, double end) const;
    // How far the quietest tenth of the smoothed levels outside that stretch lies below their
    // mean power, in dB: small for a steady background, large where there is silence.
    double spreadOutside(double start, double end) const;
    // The stretch around the loudest moment that stands well above the level the utterance
    // mostly has, dipping below it only for short pauses (between a phrase's words): a phrase
    // said over other voices. Nothing when the loudest moment does not stand out that far.
    std::optional<LevelStretch> loudStretch() const;
    void reset();

private:
    double meanLevel(double start, double end, bool within) const;
    std::vector<double> levelsOutside(double start, double end) const;
    std::vector<int16_t> pending_;
    std::vector<double> powers_;  // of each 10 ms frame
    // The level of each frame smoothed over a few frames, and the loudest of those.
    std::vector<double> levels_;
    double recentPower_ = 0;
    double peak_ = -1e9;
};

// `samples` (16 kHz, the first at `start` seconds of the utterance) with what lies outside the
// stretch turned down by `quietenedDb`, fading over 10 ms at its edges.
std::vector<int16_t> quietenedOutside(const std::vector<int16_t>& samples, double start,
                                      LevelStretch keep, double quietenedDb);

}  // namespace orvoca::speech
