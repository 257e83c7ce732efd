// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Raw sound from the default input device, for the sound recorder.

#include <functional>
#include <optional>
#include <string_view>

namespace orvoca {

// Interleaved PCM as the device delivers it, little-endian.
struct AudioFormat {
    enum class Sample { UnsignedInt8, Int16, Int32, Float32 };
    int sampleRate = 0;
    int channels = 0;
    Sample sample = Sample::Int16;
};

class AudioInput {
public:
    using Sink = std::function<void(std::string_view bytes)>;
    virtual ~AudioInput() = default;
    // Starts capturing; the sink receives the bytes, in order, until stop(). nullopt when there
    // is no input device or it cannot start.
    virtual std::optional<AudioFormat> start(Sink sink) = 0;
    // The sink is not called after stop() returns.
    virtual void stop() = 0;
};

}  // namespace orvoca
