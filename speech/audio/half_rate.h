// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// 16 kHz audio brought to 8 kHz for telephone-band models: low-pass filtered, every second
// sample kept. Keeps its state from one piece to the next, so audio may come in any pieces.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace orvoca::speech {

class HalfRate {
public:
    HalfRate();
    // Appends the 8 kHz samples of these 16 kHz ones to `out`.
    void feed(const int16_t* samples, size_t count, std::vector<int16_t>& out);
    // Forgets the audio before: the next piece starts afresh.
    void reset();

private:
    std::vector<double> taps_;
    std::vector<double> history_;  // the last taps_.size() input samples, oldest first
    size_t phase_ = 0;             // input samples seen, modulo 2
};

}  // namespace orvoca::speech
