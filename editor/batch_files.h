// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the editors ask of batch files: does a named one exist, where may a new one go, and the
// editor's text as the file holds it.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "schemes/data_paths.h"

namespace orvoca {

// A non-empty plain file name whose file is in the batch folder, taken as typed.
bool batchFileExists(const DataPaths& paths, std::string_view name);

// The name as a user may give it to a new batch file: not empty and a plain file name.
bool isUsableBatchName(std::string_view name);

// The name the scheme editor's batch page takes: the last part of the path.
std::string bareBatchName(const std::filesystem::path& file);

// The file's text with LF line ends for the text area; nothing when it cannot be read.
std::optional<std::string> readBatchText(const std::filesystem::path& file);

// Writes the text area's text (code page 936, CR LF), making the batch folder when the file is
// to go there and the folder is missing. False when the file could not be written.
bool writeBatchText(const DataPaths& paths, const std::filesystem::path& file,
                    std::string_view text);

}  // namespace orvoca
