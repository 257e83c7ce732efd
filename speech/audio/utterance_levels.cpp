// SPDX-License-Identifier: GPL-3.0-or-later
#include "speech/audio/utterance_levels.h"

#include <algorithm>
#include <cmath>

namespace orvoca::speech {
namespace {

constexpr size_t kFrame = 160;  // 10 ms
constexpr double kFrameSeconds = 0.01;
// The smoothed level follows the power over about 30 ms, so that a single quiet frame inside a
// word is no pause.
constexpr double kSmoothing = 0.33;

double decibels(double power) {
    return 10 * std::log10(power + 1);
}

// A phrase over other voices stands this far above the level the utterance mostly has at its
// loudest; its stretch keeps this share of that rise above that level, and pauses shorter than
// this inside it (between syllables and words) do not end it.
constexpr double kLeastRiseDb = 10;
constexpr double kStretchShareOfRise = 0.4;
constexpr size_t kLongestPauseFrames = 30;

// Audio turned down fades out and in over this, so the turning down makes no click.
constexpr double kFadeSeconds = 0.01;

}  // namespace

void UtteranceLevels::feed(const int16_t* samples, size_t count) {
    pending_.insert(pending_.end(), samples, samples + count);
    size_t at = 0;
    for (; at + kFrame <= pending_.size(); at += kFrame) {
        double power = 0;
        for (size_t i = at; i < at + kFrame; ++i) power += double(pending_[i]) * pending_[i];
        powers_.push_back(power / kFrame);
        recentPower_ += kSmoothing * (powers_.back() - recentPower_);
        levels_.push_back(decibels(recentPower_));
        peak_ = std::max(peak_, levels_.back());
    }
    pending_.erase(pending_.begin(), pending_.begin() + static_cast<std::ptrdiff_t>(at));
}

double UtteranceLevels::quietSeconds(double belowPeak) const {
    size_t quiet = 0;
    for (auto it = levels_.rbegin(); it != levels_.rend() && *it < peak_ - belowPeak; ++it) ++quiet;
    return double(quiet) * kFrameSeconds;
}

double UtteranceLevels::levelWithin(double start, double end) const {
    return meanLevel(start, end, true);
}

double UtteranceLevels::levelOutside(double start, double end) const {
    return meanLevel(start, end, false);
}

double UtteranceLevels::meanLevel(double start, double end, bool within) const {
    double sum = 0;
    size_t frames = 0;
    for (size_t i = 0; i < powers_.size(); ++i) {
        const double begins = double(i) * kFrameSeconds;
        const bool inside = begins + kFrameSeconds > start && begins < end;
        if (inside != within) continue;
        sum += powers_[i];
        ++frames;
    }
    return decibels(frames > 0 ? sum / double(frames) : 0);
}

std::vector<double> UtteranceLevels::levelsOutside(double start, double end) const {
    std::vector<double> outside;
    for (size_t i = 0; i < levels_.size(); ++i) {
        const double begins = double(i) * kFrameSeconds;
        if (begins + kFrameSeconds <= start || begins >= end) outside.push_back(levels_[i]);
    }
    return outside;
}

double UtteranceLevels::typicalOutside(double start, double end) const {
    std::vector<double> outside = levelsOutside(start, end);
    if (outside.empty()) return 0;
    const auto middle = outside.begin() + long(outside.size() / 2);
    std::nth_element(outside.begin(), middle, outside.end());
    return *middle;
}

double UtteranceLevels::spreadOutside(double start, double end) const {
    std::vector<double> outside = levelsOutside(start, end);
    if (outside.empty()) return 0;
    const auto tenth = outside.begin() + long(outside.size() / 10);
    std::nth_element(outside.begin(), tenth, outside.end());
    return levelOutside(start, end) - *tenth;
}

std::optional<LevelStretch> UtteranceLevels::loudStretch() const {
    if (levels_.empty()) return std::nullopt;
    std::vector<double> sorted = levels_;
    const auto middle = sorted.begin() + long(sorted.size() / 2);
    std::nth_element(sorted.begin(), middle, sorted.end());
    const double typical = *middle;
    const auto loudest = std::max_element(levels_.begin(), levels_.end());
    if (*loudest - typical < kLeastRiseDb) return std::nullopt;
    const double least = typical + kStretchShareOfRise * (*loudest - typical);
    // From the loudest frame outwards to the last loud frame before a longer pause.
    const auto peak = size_t(loudest - levels_.begin());
    size_t first = peak, last = peak;
    for (size_t i = peak, quiet = 0; i-- > 0 && quiet <= kLongestPauseFrames;) {
        quiet = levels_[i] >= least ? 0 : quiet + 1;
        if (quiet == 0) first = i;
    }
    for (size_t i = peak + 1, quiet = 0; i < levels_.size() && quiet <= kLongestPauseFrames; ++i) {
        quiet = levels_[i] >= least ? 0 : quiet + 1;
        if (quiet == 0) last = i;
    }
    return LevelStretch{double(first) * kFrameSeconds, double(last + 1) * kFrameSeconds};
}

void UtteranceLevels::reset() {
    pending_.clear();
    powers_.clear();
    levels_.clear();
    recentPower_ = 0;
    peak_ = -1e9;
}

std::vector<int16_t> quietenedOutside(const std::vector<int16_t>& samples, double start,
                                      LevelStretch keep, double quietenedDb) {
    const double floor = std::pow(10.0, -quietenedDb / 20);
    std::vector<int16_t> quietened(samples.size());
    for (size_t i = 0; i < samples.size(); ++i) {
        const double at = start + double(i) / double(kFrame) * kFrameSeconds;
        const double away = std::max(keep.start - at, at - keep.end);
        const double fade = std::clamp(1 - away / kFadeSeconds, 0.0, 1.0);
        quietened[i] = static_cast<int16_t>(samples[i] * (floor + (1 - floor) * fade));
    }
    return quietened;
}

}  // namespace orvoca::speech
