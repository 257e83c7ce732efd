// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Counts voiced sound (a pitch in the range of human voices) in 16 kHz mono audio. Noise that the
// acoustic model can fit to a phrase (fans, hiss, rustling) has no pitch; every spoken phrase
// has vowels, which do.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace orvoca::speech {

class VoicingMeter {
public:
    // Takes audio in pieces of any size.
    void feed(const int16_t* samples, size_t count);
    // Seconds of voiced sound fed since the last reset.
    double voicedSeconds() const;
    void reset();

private:
    std::vector<int16_t> pending_;
    int voicedFrames_ = 0;
};

}  // namespace orvoca::speech
