// SPDX-License-Identifier: GPL-3.0-or-later
#include "speech/audio/voicing_meter.h"

#include <algorithm>
#include <cmath>

#include "platform/wav/wav_file.h"

namespace orvoca::speech {
namespace {

constexpr size_t kFrame = 480;  // 30 ms at 16 kHz: two periods of the lowest pitch
constexpr double kFrameSeconds = double(kFrame) / kRecognizerSampleRate;
constexpr size_t kShortestLag = 40;  // 400 Hz
constexpr size_t kLongestLag = 200;  // 80 Hz
// Below this level a frame is silence, whatever its shape.
constexpr double kQuietestRms = 100;
// Normalised autocorrelation at the pitch period: voiced speech keeps well above it even with
// noise at 20 dB below it; white noise stays near zero.
constexpr double kLeastPeriodicity = 0.6;

// A pure tone (a beep, a whistle, a test signal; one or two steady sines) is periodic but no
// voice: a linear prediction of order four all but cancels it, while it leaves far more of a
// voice, whose pitch pulses excite its formants. Measured on these frames, Hamming windowed:
// steady tones leave less than this of their energy in every frame; real and synthesised
// speech in at most a fifth of its voiced frames.
constexpr int kToneOrder = 4;
constexpr double kToneResidual = 1e-4;

bool isPureTone(const double* x) {
    double windowed[kFrame];
    for (size_t i = 0; i < kFrame; ++i)
        windowed[i] = x[i] * (0.54 - 0.46 * std::cos(2 * M_PI * double(i) / (kFrame - 1)));
    double r[kToneOrder + 1];
    for (int lag = 0; lag <= kToneOrder; ++lag) {
        r[lag] = 0;
        for (size_t i = size_t(lag); i < kFrame; ++i) r[lag] += windowed[i] * windowed[i - lag];
    }
    // Levinson-Durbin: what the best predictor of this order leaves, as a share of the energy.
    double a[kToneOrder + 1] = {1}, previous[kToneOrder + 1];
    double error = r[0];
    for (int i = 1; i <= kToneOrder && error > 0; ++i) {
        double sum = r[i];
        for (int j = 1; j < i; ++j) sum += a[j] * r[i - j];
        const double k = -sum / error;
        std::copy(a, a + kToneOrder + 1, previous);
        for (int j = 1; j < i; ++j) a[j] = previous[j] + k * previous[i - j];
        a[i] = k;
        error *= 1 - k * k;
    }
    return error < kToneResidual * r[0];
}

// Whether the frame is voiced; its level in dB goes to `level`, and whether it is a pure tone
// rather than a voice to `tone`.
bool isVoiced(const int16_t* frame, double& level, bool& tone) {
    double mean = 0;
    for (size_t i = 0; i < kFrame; ++i) mean += frame[i];
    mean /= kFrame;
    double x[kFrame];
    double energy = 0;
    for (size_t i = 0; i < kFrame; ++i) {
        x[i] = frame[i] - mean;
        energy += x[i] * x[i];
    }
    level = 10 * std::log10(energy / kFrame + 1);
    if (std::sqrt(energy / kFrame) < kQuietestRms) return false;
    for (size_t lag = kShortestLag; lag <= kLongestLag; ++lag) {
        double product = 0, head = 0, tail = 0;
        for (size_t i = 0; i + lag < kFrame; ++i) {
            product += x[i] * x[i + lag];
            head += x[i] * x[i];
            tail += x[i + lag] * x[i + lag];
        }
        if (product > kLeastPeriodicity * std::sqrt(head * tail)) {
            tone = isPureTone(x);
            return true;
        }
    }
    return false;
}

}  // namespace

void VoicingMeter::feed(const int16_t* samples, size_t count) {
    pending_.insert(pending_.end(), samples, samples + count);
    size_t at = 0;
    for (; at + kFrame <= pending_.size(); at += kFrame, ++frames_) {
        double level = 0;
        bool tone = false;
        if (isVoiced(pending_.data() + at, level, tone)) {
            voicedFrames_.push_back(frames_);
            voicedLevels_.push_back(level);
            if (tone) ++toneFrames_;
        }
    }
    pending_.erase(pending_.begin(), pending_.begin() + static_cast<std::ptrdiff_t>(at));
}

double VoicingMeter::voicedSeconds() const {
    return double(voicedFrames_.size()) * kFrameSeconds;
}

double VoicingMeter::toneSeconds() const {
    return double(toneFrames_) * kFrameSeconds;
}

double VoicingMeter::voicedSecondsOutside(double start, double end, double leastLevel) const {
    size_t outside = 0;
    for (size_t i = 0; i < voicedFrames_.size(); ++i) {
        const double begins = double(voicedFrames_[i]) * kFrameSeconds;
        const bool beside = begins + kFrameSeconds <= start || begins >= end;
        if (beside && voicedLevels_[i] >= leastLevel) ++outside;
    }
    return double(outside) * kFrameSeconds;
}

std::optional<double> VoicingMeter::voicedLevelWithin(double start, double end) const {
    std::vector<double> levels;
    for (size_t i = 0; i < voicedFrames_.size(); ++i) {
        const double begins = double(voicedFrames_[i]) * kFrameSeconds;
        if (begins + kFrameSeconds > start && begins < end) levels.push_back(voicedLevels_[i]);
    }
    if (levels.empty()) return std::nullopt;
    std::nth_element(levels.begin(), levels.begin() + long(levels.size() / 2), levels.end());
    return levels[levels.size() / 2];
}

std::optional<double> VoicingMeter::firstVoiced() const {
    if (voicedFrames_.empty()) return std::nullopt;
    return double(voicedFrames_.front()) * kFrameSeconds;
}

std::optional<double> VoicingMeter::lastVoiced() const {
    if (voicedFrames_.empty()) return std::nullopt;
    return double(voicedFrames_.back() + 1) * kFrameSeconds;
}

void VoicingMeter::reset() {
    pending_.clear();
    frames_ = 0;
    voicedFrames_.clear();
    voicedLevels_.clear();
    toneFrames_ = 0;
}

}  // namespace orvoca::speech
