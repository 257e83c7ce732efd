// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <filesystem>
#include <fstream>
#include <vector>

#include "platform/screen_capture.h"

namespace orvoca {

// Writes a small stand-in file for every capture, so the name is taken as a real one would be.
class RecordingScreenCapture final : public ScreenCapture {
public:
    bool saveScreenAsJpeg(const std::filesystem::path& file) override {
        saved.push_back(file);
        std::ofstream(file, std::ios::binary) << "capture";
        return true;
    }
    std::vector<std::filesystem::path> saved;
};

}  // namespace orvoca
