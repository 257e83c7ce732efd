// SPDX-License-Identifier: GPL-3.0-or-later
#include "speech/pocketsphinx/phone_loop.h"

#include <pocketsphinx.h>
#include <sphinxbase/cmn.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

namespace orvoca::speech {
namespace {

// The running channel mean as the phrase decoder left it: the loop's would be the same had it
// searched, since both made the same features.
void copyChannelMean(ps_decoder_t* from, ps_decoder_t* to) {
    const cmn_t* source = ps_get_feat(from)->cmn_struct;
    cmn_t* target = ps_get_feat(to)->cmn_struct;
    if (source == nullptr || target == nullptr || source->veclen != target->veclen) return;
    const auto width = static_cast<size_t>(source->veclen);
    std::copy_n(source->cmn_mean, width, target->cmn_mean);
    std::copy_n(source->sum, width, target->sum);
    if (source->cmn_var != nullptr && target->cmn_var != nullptr)
        std::copy_n(source->cmn_var, width, target->cmn_var);
    target->nframe = source->nframe;
}

// A vowel of another language often comes out of the loop as speech it could not place.
bool isVowel(const std::string& phone) {
    static const std::set<std::string> kVowels = {"AA", "AE", "AH", "AO", "AW", "AY", "EH", "ER",
                                                  "EY", "IH", "IY", "OW", "OY", "UH", "UW"};
    return kVowels.count(phone) > 0;
}

constexpr int kLeastSyllableFrames = 3;

}  // namespace

int syllablesOnPath(ps_decoder_s* loop, int first, int last) {
    int syllables = 0;
    bool inVowels = false;
    for (ps_seg_t* seg = ps_seg_iter(loop); seg != nullptr; seg = ps_seg_next(seg)) {
        int from = 0, to = 0;
        ps_seg_frames(seg, &from, &to);
        const std::string phone = ps_seg_word(seg);
        const bool within = std::min(to, last) - std::max(from, first) + 1 >= kLeastSyllableFrames;
        if (phone == "+SPN+") {
            syllables += within;
            inVowels = false;
        } else if (isVowel(phone)) {
            if (within && !inVowels) ++syllables;
            inVowels = inVowels || within;
        } else {
            inVowels = false;
        }
    }
    return syllables;
}

bool startUtteranceWithEveryFrame(ps_decoder_s* decoder) {
    if (ps_start_utt(decoder) != 0) return false;
    // Told to search nothing yet, the decoder makes its feature buffer one that grows, for good.
    ps_process_raw(decoder, nullptr, 0, TRUE, FALSE);
    return true;
}

PhoneLoop::PhoneLoop(ps_decoder_s* decoder, ps_decoder_s* sibling)
    : decoder_(decoder), sibling_(sibling) {}

void PhoneLoop::startUtterance() {
    endUtterance();
    if (startUtteranceWithEveryFrame(decoder_)) state_ = State::Searching;
}

void PhoneLoop::hear(const int16_t* samples, size_t count, bool searchNow) {
    if (state_ == State::Idle || state_ == State::Searched) return;
    // PocketSphinx keeps the features it was told not to search yet.
    const bool search = searchNow && state_ == State::Searching;
    ps_process_raw(decoder_, samples, count, search ? FALSE : TRUE, FALSE);
    if (!search) state_ = State::Waiting;
}

void PhoneLoop::hearWhole(const int16_t* samples, size_t count, bool searchNow) {
    if (state_ != State::Searching) return;
    ps_process_raw(decoder_, samples, count, searchNow ? FALSE : TRUE, TRUE);
    if (!searchNow) state_ = State::Waiting;
}

ps_decoder_s* PhoneLoop::result() {
    if (state_ == State::Searching || state_ == State::Waiting) {
        // Ending the utterance searches every frame that waited.
        ps_end_utt(decoder_);
        state_ = State::Searched;
    }
    return state_ == State::Searched ? decoder_ : nullptr;
}

void PhoneLoop::endUtterance() {
    if (state_ == State::Waiting) {
        // A whole utterance of one blank frame takes the place of the waiting features, so that
        // ending the utterance searches that frame alone. The audio front end is not involved:
        // it ends the utterance as it would have.
        std::vector<mfcc_t> blank(static_cast<size_t>(fe_get_output_size(ps_get_fe(decoder_))));
        mfcc_t* frames[] = {blank.data()};
        ps_process_cep(decoder_, frames, 1, TRUE, TRUE);
        ps_end_utt(decoder_);
        // The blank frame went into the running mean; the phrase decoder has the right one.
        copyChannelMean(sibling_, decoder_);
    } else if (state_ == State::Searching) {
        ps_end_utt(decoder_);
    }
    state_ = State::Idle;
}

}  // namespace orvoca::speech
