// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/audio_input.h"
#include "platform/sound_recorder.h"
#include "platform/wav/wav_file.h"

namespace orvoca {

// Sound from an audio input into WAVE files, one at a time.
class WaveFileRecorder final : public SoundRecorder {
public:
    explicit WaveFileRecorder(AudioInput& input) : input_(input) {}
    ~WaveFileRecorder() override { stop(); }
    WaveFileRecorder(const WaveFileRecorder&) = delete;
    WaveFileRecorder& operator=(const WaveFileRecorder&) = delete;

    bool start(const std::filesystem::path& waveFile) override;
    void stop() override;
    bool isRecording() const override { return writer_.isOpen(); }

private:
    AudioInput& input_;
    WavFileWriter writer_;
};

}  // namespace orvoca
