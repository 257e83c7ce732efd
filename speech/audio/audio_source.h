// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Where the recognizer's audio comes from: 16 kHz mono 16-bit samples, read on its own thread.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/settings.h"

namespace orvoca::speech {

class AudioSource {
public:
    virtual ~AudioSource() = default;
    // Up to `capacity` samples, waiting a short while for them (0 when none came yet); nothing
    // once the audio has ended or failed, and then problem() tells the user why (empty: a
    // normal end, such as the end of a file).
    virtual std::optional<size_t> read(int16_t* buffer, size_t capacity) = 0;
    virtual std::string problem() const { return {}; }
};

// The source the settings choose: the microphone, a WAV file or a raw stream. Nothing when it
// cannot be opened, with the reason for the user in `problem`. Call on the user-interface thread;
// the source is then read on one other thread.
std::unique_ptr<AudioSource> openAudioSource(const Settings& settings, std::string& problem);

}  // namespace orvoca::speech
