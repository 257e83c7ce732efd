// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/linux/speech/voicing_meter.h"

#include <cmath>

#include "platform/linux/speech/wav_file.h"

namespace orvoca::speech {
namespace {

constexpr size_t kFrame = 480;       // 30 ms at 16 kHz: two periods of the lowest pitch
constexpr size_t kShortestLag = 40;  // 400 Hz
constexpr size_t kLongestLag = 200;  // 80 Hz
// Below this level a frame is silence, whatever its shape.
constexpr double kQuietestRms = 100;
// Normalised autocorrelation at the pitch period: voiced speech keeps well above it even with
// noise at 20 dB below it; white noise stays near zero.
constexpr double kLeastPeriodicity = 0.6;

bool isVoiced(const int16_t* frame) {
    double mean = 0;
    for (size_t i = 0; i < kFrame; ++i) mean += frame[i];
    mean /= kFrame;
    double x[kFrame];
    double energy = 0;
    for (size_t i = 0; i < kFrame; ++i) {
        x[i] = frame[i] - mean;
        energy += x[i] * x[i];
    }
    if (std::sqrt(energy / kFrame) < kQuietestRms) return false;
    for (size_t lag = kShortestLag; lag <= kLongestLag; ++lag) {
        double product = 0, head = 0, tail = 0;
        for (size_t i = 0; i + lag < kFrame; ++i) {
            product += x[i] * x[i + lag];
            head += x[i] * x[i];
            tail += x[i + lag] * x[i + lag];
        }
        if (product > kLeastPeriodicity * std::sqrt(head * tail)) return true;
    }
    return false;
}

}  // namespace

void VoicingMeter::feed(const int16_t* samples, size_t count) {
    pending_.insert(pending_.end(), samples, samples + count);
    size_t at = 0;
    for (; at + kFrame <= pending_.size(); at += kFrame) {
        if (isVoiced(pending_.data() + at)) ++voicedFrames_;
    }
    pending_.erase(pending_.begin(), pending_.begin() + static_cast<std::ptrdiff_t>(at));
}

double VoicingMeter::voicedSeconds() const {
    return voicedFrames_ * double(kFrame) / kRecognizerSampleRate;
}

void VoicingMeter::reset() {
    pending_.clear();
    voicedFrames_ = 0;
}

}  // namespace orvoca::speech
