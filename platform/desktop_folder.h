// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <filesystem>

namespace orvoca {

// The user's desktop folder, where the screen captures and sound recordings go.
class DesktopFolder {
public:
    virtual ~DesktopFolder() = default;
    virtual std::filesystem::path desktopFolder() const = 0;
};

}  // namespace orvoca
