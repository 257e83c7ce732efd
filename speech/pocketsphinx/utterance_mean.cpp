// SPDX-License-Identifier: GPL-3.0-or-later
#include "speech/pocketsphinx/utterance_mean.h"

#include <pocketsphinx.h>
#include <sphinxbase/cmn.h>

#include <algorithm>
#include <cstdlib>
#include <sstream>
#include <string>
#include <type_traits>

namespace orvoca::speech {
namespace {

static_assert(std::is_same_v<mfcc_t, float>, "sphinxbase built with floating-point features");

// Frames taken from the front end per call; any number works, it only bounds the buffer.
constexpr int kFramesPerStep = 32;

// Frames far quieter than the loudest one of the utterance count as this far below it: digital
// silence (synthesised audio, a muted line) would otherwise drag the level down to nothing, while
// the models were trained on recordings that always have a noise floor.
constexpr float kFloorBelowPeak = 35;
// The model's own starting mean counts as this many frames of the utterance: a short word's
// estimate, most of it the lead-in, is held close to what the model was trained with.
constexpr double kModelMeanFrames = 10;
// The search waits for this many frames (the lead-in and the first speech) before it hears the
// utterance with their mean; after that the mean takes in more of the utterance as it comes.
constexpr int kFirstFrames = 30;
// Long speech is normalised by its first seconds.
constexpr int kMostFrames = 300;

// The starting mean in the model's feature parameters ("-cmninit 41.00,-5.29,..."); empty unless
// it gives every coefficient.
std::vector<double> modelMean(cmd_ln_t* config, size_t width) {
    const char* given = cmd_ln_str_r(config, "-cmninit");
    std::vector<double> mean;
    std::istringstream values(given ? given : "");
    for (std::string value; std::getline(values, value, ',');) {
        char* end = nullptr;
        mean.push_back(std::strtod(value.c_str(), &end));
        if (end == value.c_str()) return {};
    }
    if (mean.size() != width) return {};
    return mean;
}

}  // namespace

std::unique_ptr<UtteranceMean> UtteranceMean::like(ps_decoder_s* decoder) {
    // The decoder's settings hold the model's feature parameters, read when it was made.
    cmd_ln_t* config = ps_get_config(decoder);
    fe_t* frontEnd = fe_init_auto_r(cmd_ln_retain(config));
    if (frontEnd == nullptr) return nullptr;
    const auto width = static_cast<size_t>(fe_get_output_size(frontEnd));
    return std::unique_ptr<UtteranceMean>(new UtteranceMean(frontEnd, modelMean(config, width)));
}

UtteranceMean::UtteranceMean(fe_s* frontEnd, std::vector<double> modelMean)
    : frontEnd_(frontEnd),
      width_(static_cast<size_t>(fe_get_output_size(frontEnd))),
      modelMean_(std::move(modelMean)) {
    frameBuffer_.resize(width_ * kFramesPerStep);
    fe_start_utt(frontEnd_);
}

UtteranceMean::~UtteranceMean() {
    fe_free(frontEnd_);
}

void UtteranceMean::feed(const std::vector<int16_t>& samples) {
    mfcc_t* rows[kFramesPerStep];
    for (int i = 0; i < kFramesPerStep; ++i) rows[i] = frameBuffer_.data() + size_t(i) * width_;
    const int16* left = samples.data();
    size_t leftCount = samples.size();
    while (leftCount > 0) {
        int32 made = kFramesPerStep;
        const size_t before = leftCount;
        if (fe_process_frames(frontEnd_, &left, &leftCount, rows, &made, nullptr) < 0) break;
        // What comes after the first seconds is not needed for the mean.
        for (int f = 0; f < made && frames() < kMostFrames; ++f) {
            cepstra_.insert(cepstra_.end(), rows[f], rows[f] + width_);
            peak_ = frames() == 1 ? rows[f][0] : std::max(peak_, rows[f][0]);
        }
        if (made == 0 && leftCount == before) break;
    }
    inSpeech_ = fe_get_vad_state(frontEnd_) != 0;
}

bool UtteranceMean::known() const {
    return speechEnded() || frames() >= kFirstFrames;
}

void UtteranceMean::applyTo(ps_decoder_s* decoder) const {
    cmn_t* cmn = ps_get_feat(decoder)->cmn_struct;
    if (frames() == 0 || cmn == nullptr || size_t(cmn->veclen) != width_) return;
    std::vector<double> sum(width_, 0.0);
    const float floor = peak_ - kFloorBelowPeak;
    for (size_t at = 0; at < cepstra_.size(); at += width_) {
        sum[0] += std::max(cepstra_[at], floor);
        for (size_t i = 1; i < width_; ++i) sum[i] += cepstra_[at + i];
    }
    double counted = frames();
    if (!modelMean_.empty()) {
        for (size_t i = 0; i < width_; ++i) sum[i] += kModelMeanFrames * modelMean_[i];
        counted += kModelMeanFrames;
    }
    std::vector<mfcc_t> mean(width_);
    for (size_t i = 0; i < width_; ++i) mean[i] = static_cast<mfcc_t>(sum[i] / counted);
    cmn_live_set(cmn, mean.data());
}

void UtteranceMean::nextUtterance() {
    cepstra_.clear();
}

void UtteranceMean::newStream() {
    reset();
    fe_start_stream(frontEnd_);
}

void UtteranceMean::reset() {
    int32 frames = 0;
    fe_end_utt(frontEnd_, frameBuffer_.data(), &frames);
    fe_start_utt(frontEnd_);
    inSpeech_ = false;
    nextUtterance();
}

}  // namespace orvoca::speech
