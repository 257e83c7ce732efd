// SPDX-License-Identifier: GPL-3.0-or-later
#include "speech/audio/utterance_cutter.h"

#include <algorithm>
#include <cmath>

namespace orvoca::speech {
namespace {

// Runs audio frame by frame through two states, waiting for speech and collecting it. feed() puts
// new samples behind the remainder of the last call and passes whole frames to frame(), which adds
// finished utterances to the result. One still open stays in the members for a later call, so
// pieces must come in order.
constexpr size_t kFrame = 160;  // 10 ms
// Speech is this much louder than the background, and never quieter than a faint voice.
constexpr double kAboveBackground = 4.0;
constexpr double kFaintestSpeech = 300.0;
constexpr int kFramesToStart = 3;
constexpr int kFramesToEnd = 50;
constexpr size_t kKeptBefore = 25 * kFrame;
constexpr size_t kShortest = 20 * kFrame;
constexpr size_t kLongest = 1000 * kFrame;  // 10 s: a longer one is cut there

double loudness(const int16_t* samples) {
    double sum = 0;
    for (size_t i = 0; i < kFrame; ++i) sum += double(samples[i]) * samples[i];
    return std::sqrt(sum / kFrame);
}

}  // namespace

std::vector<std::vector<int16_t>> UtteranceCutter::feed(const int16_t* samples, size_t count) {
    std::vector<std::vector<int16_t>> ended;
    pending_.insert(pending_.end(), samples, samples + count);
    size_t at = 0;
    for (; at + kFrame <= pending_.size(); at += kFrame) frame(pending_.data() + at, ended);
    pending_.erase(pending_.begin(), pending_.begin() + static_cast<std::ptrdiff_t>(at));
    return ended;
}

void UtteranceCutter::frame(const int16_t* samples, std::vector<std::vector<int16_t>>& ended) {
    const double rms = loudness(samples);
    level_ = std::min(1.0, rms / 8000.0);
    // The background follows quiet frames quickly and loud ones slowly.
    if (!background_) background_ = rms;
    // Held still during speech, so that an utterance cannot raise its own threshold. While
    // waiting, a frame at 1000 over a background of 100 lifts it only to 104.5, a threshold of
    // 418.
    if (!inSpeech_) *background_ = rms < *background_ ? rms : *background_ * 0.995 + rms * 0.005;
    const bool loud = rms > std::max(kFaintestSpeech, *background_ * kAboveBackground);

    if (!inSpeech_) {
        // The loud frames that trigger the start are buffered too, so the utterance keeps its
        // onset.
        before_.insert(before_.end(), samples, samples + kFrame);
        while (before_.size() > kKeptBefore + kFramesToStart * kFrame) before_.pop_front();
        loudFrames_ = loud ? loudFrames_ + 1 : 0;
        if (loudFrames_ >= kFramesToStart) {
            inSpeech_ = true;
            quietFrames_ = 0;
            utterance_.assign(before_.begin(), before_.end());
            before_.clear();
        }
        return;
    }
    utterance_.insert(utterance_.end(), samples, samples + kFrame);
    quietFrames_ = loud ? 0 : quietFrames_ + 1;
    if (quietFrames_ >= kFramesToEnd || utterance_.size() >= kLongest) {
        inSpeech_ = false;
        loudFrames_ = 0;
        // The lead-in counts: 25 frames before, 3 loud and 50 quiet make 78 and pass; without
        // those 25 they make 53, under the 70 needed, and are dropped.
        if (utterance_.size() >= kShortest + kFramesToEnd * kFrame)
            ended.push_back(std::move(utterance_));
        utterance_.clear();
    }
}

}  // namespace orvoca::speech
