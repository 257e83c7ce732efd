// SPDX-License-Identifier: GPL-3.0-or-later
// The entry point of the sound recorder's library (platform/recorder_library.h).

#include "platform/recorder_library.h"
#include "platform/linux/audio/qt_audio_input.h"
#include "platform/linux/os/wave_file_recorder.h"

namespace {

// The default input device into WAVE files.
class DeviceRecorder final : public orvoca::SoundRecorder {
public:
    bool start(const std::filesystem::path& waveFile) override { return recorder_.start(waveFile); }
    void stop() override { recorder_.stop(); }
    bool isRecording() const override { return recorder_.isRecording(); }

private:
    orvoca::QtAudioInput input_;
    orvoca::WaveFileRecorder recorder_{input_};
};

}  // namespace

extern "C" __attribute__((visibility("default"))) orvoca::SoundRecorder*
orvoca_new_sound_recorder() {
    return new DeviceRecorder;
}

// The type the program calls it through.
static_assert(std::is_same_v<decltype(&orvoca_new_sound_recorder), orvoca::NewSoundRecorder>);
