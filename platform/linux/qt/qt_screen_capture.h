// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/screen_capture.h"

namespace orvoca {

// The screens of the running Qt GUI application; nothing without one.
class QtScreenCapture final : public ScreenCapture {
public:
    bool saveScreenAsJpeg(const std::filesystem::path& file) override;
};

}  // namespace orvoca
