// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <filesystem>
#include <utility>

#include "platform/desktop_folder.h"

namespace orvoca {

// Hands back the folder given at construction, unchanged and without checking that it exists, so a
// test can choose any directory.
class FixedDesktopFolder final : public DesktopFolder {
public:
    explicit FixedDesktopFolder(std::filesystem::path folder) : folder_(std::move(folder)) {}
    std::filesystem::path desktopFolder() const override { return folder_; }

private:
    std::filesystem::path folder_;
};

}  // namespace orvoca
