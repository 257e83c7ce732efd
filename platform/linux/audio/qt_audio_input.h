// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <memory>

#include "platform/audio_input.h"

class QAudioSource;

namespace orvoca {

// The default input device through Qt Multimedia. The sound arrives through the event loop of
// the thread that started it, so it keeps coming while that loop runs.
class QtAudioInput final : public AudioInput {
public:
    QtAudioInput();
    ~QtAudioInput() override;
    std::optional<AudioFormat> start(Sink sink) override;
    void stop() override;

private:
    class SinkDevice;
    std::unique_ptr<SinkDevice> device_;
    std::unique_ptr<QAudioSource> source_;
};

}  // namespace orvoca
