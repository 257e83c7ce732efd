// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Phrases said over other people talking (babble) and sentences said in white or pink noise, each
// mixed at a measured signal-to-noise ratio: the speech's level over its own span against the
// background's over all of it.

#include <string>
#include <vector>

#include "bench/speech/phrase_figures.h"

namespace orvoca::bench {

// Four voices saying the talk lines at once, each from another line, `seconds` long; empty when
// espeak-ng or a voice is missing.
Samples babble(const std::vector<std::string>& lines, const std::vector<std::string>& voices,
               double seconds);
// sox's white or pink noise ("whitenoise", "pinknoise"), `seconds` long; empty without sox.
Samples soxNoise(const std::string& kind, double seconds);
// The speech with 0.7 s of quiet before it, over a stretch of `background` (taken from `offset`,
// as long as the sample is heard) scaled so the speech is `snr` dB above it.
Sample overBackground(const std::string& expected, const Samples& speech, const Samples& background,
                      size_t offset, double snr, const std::string& source);

}  // namespace orvoca::bench
