// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <string_view>

#include "platform/audio_input.h"

namespace orvoca {

// An input device that delivers what the test feeds it while started. With no format set it
// behaves as a machine without a microphone.
class ScriptedAudioInput final : public AudioInput {
public:
    std::optional<AudioFormat> start(Sink sink) override {
        if (!format) return std::nullopt;
        sink_ = std::move(sink);
        ++starts;
        return format;
    }
    void stop() override { sink_ = nullptr; }
    bool isStarted() const { return static_cast<bool>(sink_); }
    // Sound arriving from the device; dropped while stopped, as a real device's would be.
    void feed(std::string_view bytes) {
        if (sink_) sink_(bytes);
    }

    std::optional<AudioFormat> format = AudioFormat{16000, 1, AudioFormat::Sample::Int16};
    int starts = 0;

private:
    Sink sink_;
};

}  // namespace orvoca
