// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the reader says of a file it cannot read aloud.

#include <filesystem>
#include <optional>
#include <string>

#include "platform/readable_text_file.h"

namespace orvoca {

// Why the file cannot be read aloud; nothing for a readable text.
std::optional<std::string> textFileRefusal(const std::filesystem::path& file,
                                           ReadableText::Status status);

}  // namespace orvoca
