// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Cuts 16 kHz mono audio into utterances by loudness against the background: a stretch louder
// than the background starts one, half a second of background ends it. Each utterance keeps a
// little of the quiet before and after it, as a recording of one prompt should.

#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <vector>

namespace orvoca::speech {

class UtteranceCutter {
public:
    // Takes audio in pieces of any size; gives the utterances that ended in it.
    std::vector<std::vector<int16_t>> feed(const int16_t* samples, size_t count);
    // Loudness of the last frame, 0..1, for an input level display.
    double level() const { return level_; }
    bool hearingSpeech() const { return inSpeech_; }

private:
    void frame(const int16_t* samples, std::vector<std::vector<int16_t>>& ended);

    std::vector<int16_t> pending_;
    std::deque<int16_t> before_;  // the quiet just before an utterance
    std::vector<int16_t> utterance_;
    std::optional<double> background_;
    double level_ = 0;
    bool inSpeech_ = false;
    int loudFrames_ = 0;
    int quietFrames_ = 0;
};

}  // namespace orvoca::speech
