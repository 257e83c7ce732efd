// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/linux/os/wave_file_recorder.h"

namespace orvoca {

bool WaveFileRecorder::start(const std::filesystem::path& waveFile) {
    stop();
    // The sink writes only once the file is there; the header needs the device's format first.
    const auto format = input_.start([this](std::string_view bytes) { writer_.append(bytes); });
    if (!format) return false;
    if (!writer_.create(waveFile, *format)) {
        input_.stop();
        return false;
    }
    return true;
}

void WaveFileRecorder::stop() {
    if (!writer_.isOpen()) return;
    input_.stop();
    writer_.finish();
}

}  // namespace orvoca
