// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <filesystem>

namespace orvoca {

// Records the default sound input into a WAVE file in the background; at most one at a time.
class SoundRecorder {
public:
    virtual ~SoundRecorder() = default;
    // Ends a recording in progress (its file complete), then records into the new file.
    // False when nothing can be recorded (no input device, the file cannot be written).
    virtual bool start(const std::filesystem::path& waveFile) = 0;
    // Ends the recording in progress, leaving a complete file; does nothing when idle.
    virtual void stop() = 0;
    virtual bool isRecording() const = 0;
};

}  // namespace orvoca
