// SPDX-License-Identifier: GPL-3.0-or-later
#include "speech/audio/half_rate.h"

#include <algorithm>
#include <cmath>

namespace orvoca::speech {
namespace {

// A windowed-sinc low-pass at 3.6 kHz: below the new Nyquist frequency with room for the
// transition band, and above the 4 kHz models' upper filter edge only by what leaks.
constexpr int kTaps = 31;
constexpr double kCutoff = 3600.0 / 16000.0;  // of the input rate

}  // namespace

HalfRate::HalfRate() : taps_(kTaps), history_(kTaps, 0.0) {
    const double pi = std::acos(-1.0);
    const int middle = kTaps / 2;
    double sum = 0;
    for (int n = 0; n < kTaps; ++n) {
        const int k = n - middle;
        const double sinc = k == 0 ? 2 * kCutoff : std::sin(2 * pi * kCutoff * k) / (pi * k);
        const double window = 0.54 - 0.46 * std::cos(2 * pi * n / (kTaps - 1));
        taps_[static_cast<size_t>(n)] = sinc * window;
        sum += taps_[static_cast<size_t>(n)];
    }
    for (double& tap : taps_) tap /= sum;  // unit gain at 0 Hz
}

void HalfRate::feed(const int16_t* samples, size_t count, std::vector<int16_t>& out) {
    for (size_t i = 0; i < count; ++i) {
        std::rotate(history_.begin(), history_.begin() + 1, history_.end());
        history_.back() = samples[i];
        if (phase_++ % 2 != 0) continue;
        double value = 0;
        for (size_t t = 0; t < taps_.size(); ++t) value += taps_[t] * history_[t];
        out.push_back(static_cast<int16_t>(std::clamp(std::lround(value), -32768L, 32767L)));
    }
}

void HalfRate::reset() {
    std::fill(history_.begin(), history_.end(), 0.0);
    phase_ = 0;
}

}  // namespace orvoca::speech
