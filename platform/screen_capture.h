// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <filesystem>

namespace orvoca {

// A picture of the whole screen at its own size.
class ScreenCapture {
public:
    virtual ~ScreenCapture() = default;
    // Writes the whole screen as a JPEG file. False when there is no screen or the file cannot
    // be written.
    virtual bool saveScreenAsJpeg(const std::filesystem::path& file) = 0;
};

}  // namespace orvoca
