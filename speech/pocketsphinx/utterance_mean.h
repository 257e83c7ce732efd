// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The cepstral mean of the utterance being heard, taken from its own frames. A front end with the
// decoder's own settings (voice detection included) hears the audio just before the decoder does,
// so the decoder can be given an estimate before it hears the speech, and a better one as more
// comes: what it recognises then does not depend on the voice, level or noise of the utterances
// before.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

struct ps_decoder_s;
struct fe_s;

namespace orvoca::speech {

class UtteranceMean {
public:
    // Nothing when the decoder's front end cannot be made again.
    static std::unique_ptr<UtteranceMean> like(ps_decoder_s* decoder);
    ~UtteranceMean();
    UtteranceMean(const UtteranceMean&) = delete;
    UtteranceMean& operator=(const UtteranceMean&) = delete;

    // Audio at the decoder's rate, continuing what came before.
    void feed(const std::vector<int16_t>& samples);
    // Frames the decoder will hear of the current utterance so far (its lead-in included; of
    // long speech, the first seconds).
    int frames() const { return static_cast<int>(cepstra_.size() / width_); }
    // True once the current utterance's speech has ended.
    bool speechEnded() const { return frames() > 0 && !inSpeech_; }
    // True once enough of the utterance was heard for a first estimate of its mean (or all of a
    // very short one).
    bool known() const;
    // Makes the mean of those frames the decoder's channel normalisation from now on.
    void applyTo(ps_decoder_s* decoder) const;
    // The next utterance: the frames are counted afresh.
    void nextUtterance();
    // The audio that follows does not continue what came before.
    void reset();
    // Nor is it heard in the same place: the front end's noise estimate starts afresh too.
    void newStream();

private:
    UtteranceMean(fe_s* frontEnd, std::vector<double> modelMean);
    fe_s* frontEnd_;
    size_t width_;
    std::vector<float> frameBuffer_;  // room for a few frames of output
    std::vector<float> cepstra_;      // the current utterance's frames, one after the other
    std::vector<double> modelMean_;   // the model's starting mean; empty when it gives none
    float peak_ = 0;                  // its loudest frame's energy (c0)
    bool inSpeech_ = false;
};

}  // namespace orvoca::speech
