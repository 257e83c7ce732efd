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

double UtteranceLevels::spreadOutside(double start, double end) const {
    std::vector<double> outside;
    for (size_t i = 0; i < levels_.size(); ++i) {
        const double begins = double(i) * kFrameSeconds;
        if (begins + kFrameSeconds <= start || begins >= end) outside.push_back(levels_[i]);
    }
    if (outside.empty()) return 0;
    const auto tenth = outside.begin() + long(outside.size() / 10);
    std::nth_element(outside.begin(), tenth, outside.end());
    return levelOutside(start, end) - *tenth;
}

void UtteranceLevels::reset() {
    pending_.clear();
    powers_.clear();
    levels_.clear();
    recentPower_ = 0;
    peak_ = -1e9;
}

}  // namespace orvoca::speech
