// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Our UTF-8 text and file paths as Qt's strings.

#include <QString>
#include <filesystem>
#include <string_view>

namespace orvoca {

inline QString q(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// A path is bytes on Linux; Qt reads them as UTF-8, as it names files.
inline QString qPath(const std::filesystem::path& path) {
    return QString::fromUtf8(path.c_str());
}

}  // namespace orvoca
