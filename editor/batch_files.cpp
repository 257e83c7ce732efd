// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/batch_files.h"

#include <system_error>

#include "platform/text.h"

namespace orvoca {

// Checks batch file names and carries batch text between the file and the text area. A name must
// pass isUsableBatchName before batchFileExists makes a path of it, and the error code overload
// makes a failed lookup count as a missing file instead of throwing.
bool batchFileExists(const DataPaths& paths, std::string_view name) {
    std::error_code error;
    return isUsableBatchName(name) &&
           std::filesystem::is_regular_file(paths.batchFile(name), error);
}

bool isUsableBatchName(std::string_view name) {
    return !name.empty() && isPlainFileName(name);
}

std::string bareBatchName(const std::filesystem::path& file) {
    const std::u8string name = file.filename().u8string();
    return std::string(name.begin(), name.end());
}

std::optional<std::string> readBatchText(const std::filesystem::path& file) {
    auto text = readDataTextFile(file);
    if (!text) return std::nullopt;
    std::string lines;
    for (std::size_t i = 0; i < text->size(); ++i) {
        // Only a CR directly before an LF is dropped: "a\r\nb" becomes "a\nb", while "a\rb" keeps
        // its CR.
        if ((*text)[i] == '\r' && i + 1 < text->size() && (*text)[i + 1] == '\n') continue;
        lines += (*text)[i];
    }
    return lines;
}

bool writeBatchText(const DataPaths& paths, const std::filesystem::path& file,
                    std::string_view text) {
    // Filled but not examined: the result of the write alone decides what the caller is told.
    std::error_code error;
    if (file.parent_path() == paths.batchFolder())
        std::filesystem::create_directories(paths.batchFolder(), error);
    return writeDataTextFile(file, text);
}

}  // namespace orvoca
