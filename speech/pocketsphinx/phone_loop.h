// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The free phone loop that a phrase is compared with: a decoder of its own over the same audio as
// the phrase decoder. Scoring every senone for it is half of what listening costs, and most
// utterances it would hear (talk, a second hearing of it) are turned down on grounds it has no
// part in. So it takes each utterance's features as the audio comes, searching them at once only
// while asked to (a short utterance, a command's), and the rest only when its score is wanted.
// Its results do not depend on when it searched: the features are made at the same moments, with
// the same channel normalisation, either way. (After an utterance that was dropped, scores can
// differ in rounding: PocketSphinx adds up equal Gaussian scores in the order that the frames
// before left them in.)

#include <cstddef>
#include <cstdint>

struct ps_decoder_s;

namespace orvoca::speech {

// Starts an utterance of which every frame is searched. PocketSphinx's feature buffer is a ring
// that drops an utterance's last few frames when they would wrap around its end; a buffer that
// grows keeps them. The phone loop's grows so that its search can wait, and so the phrase
// decoder's grows too: both search the same frames.
bool startUtteranceWithEveryFrame(ps_decoder_s* decoder);

// The syllables that a loop of the English model's phones heard from frame `first` to `last` of
// its last utterance: its runs of vowels, and each stretch of speech it could place in no phone,
// that lie at least three frames within them.
int syllablesOnPath(ps_decoder_s* loop, int first, int last);

class PhoneLoop {
public:
    // The loop's decoder, owned by the caller; `sibling` is the phrase decoder that hears the
    // same audio.
    PhoneLoop(ps_decoder_s* decoder, ps_decoder_s* sibling);

    void startUtterance();
    // Audio at the model's rate. Without `searchNow` only its features are made; searching them
    // waits for `result`. Once an utterance waited, the rest of it waits too.
    void hear(const int16_t* samples, size_t count, bool searchNow);
    // All of an utterance at once (`startUtterance` first), searched as `hear` does.
    void hearWhole(const int16_t* samples, size_t count, bool searchNow);
    // Ends the utterance, searching what waited: the decoder, which then holds the loop's path
    // over it; nothing when no utterance was heard or it was dropped.
    ps_decoder_s* result();
    // Ends any utterance; what waited is dropped unsearched. The phrase decoder must have ended
    // the same utterance first.
    void endUtterance();

private:
    enum class State { Idle, Searching, Waiting, Searched };
    ps_decoder_s* decoder_;
    ps_decoder_s* sibling_;
    State state_ = State::Idle;
};

}  // namespace orvoca::speech
