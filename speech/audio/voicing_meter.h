// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Counts voiced sound (a pitch in the range of human voices) in 16 kHz mono audio. Noise that the
// acoustic model can fit to a phrase (fans, hiss, rustling) has no pitch; every spoken phrase
// has vowels, which do.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace orvoca::speech {

class VoicingMeter {
public:
    // Takes audio in pieces of any size.
    void feed(const int16_t* samples, size_t count);
    // Seconds of voiced sound fed since the last reset.
    double voicedSeconds() const;
    // Of those, the seconds that are a pure tone (one or two steady sines), not a voice.
    double toneSeconds() const;
    // Of those, the seconds that lie outside the stretch from `start` to `end` (seconds since the
    // last reset) at `leastLevel` dB or louder: voice beside a phrase is more speech than the
    // phrase, when it is about as loud.
    double voicedSecondsOutside(double start, double end, double leastLevel = -1e9) const;
    // The median level of the voiced frames in that stretch, in dB; nothing when none is voiced.
    std::optional<double> voicedLevelWithin(double start, double end) const;
    // Where the first and last voiced sound fed since the last reset begin and end, in seconds
    // since it; nothing when none was voiced.
    std::optional<double> firstVoiced() const;
    std::optional<double> lastVoiced() const;
    void reset();

private:
    std::vector<int16_t> pending_;
    size_t frames_ = 0;
    std::vector<size_t> voicedFrames_;  // their numbers since the last reset
    std::vector<double> voicedLevels_;  // and their levels in dB
    size_t toneFrames_ = 0;             // of those, pure tones
};

}  // namespace orvoca::speech
