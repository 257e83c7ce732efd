// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The sound recorder from its library (platform/recorder_library.h), loaded when a recording is
// first started. Without the library nothing is recorded, and each start tells the user which
// file is missing.

#include <filesystem>
#include <memory>

#include "platform/dialogs.h"
#include "platform/shared_library.h"
#include "platform/sound_recorder.h"

namespace orvoca {

class LateSoundRecorder final : public SoundRecorder {
public:
    LateSoundRecorder(std::filesystem::path library, Dialogs& dialogs);

    bool start(const std::filesystem::path& waveFile) override;
    void stop() override;
    bool isRecording() const override;

private:
    std::filesystem::path file_;
    Dialogs& dialogs_;
    std::unique_ptr<SharedLibrary> library_;
    std::unique_ptr<SoundRecorder> recorder_;  // goes before its library
};

}  // namespace orvoca
