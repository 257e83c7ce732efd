// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The one place that builds the data paths below the program folder.

#include <filesystem>
#include <string>
#include <string_view>

namespace orvoca {

// A scheme name, batch name or language code is a file name, never a path: no separator, no
// NUL, not "." or "..".
bool isPlainFileName(std::string_view name);

// Paths from and to the UTF-8 text the program holds them in.
std::filesystem::path pathFromUtf8(std::string_view text);
std::string utf8FromPath(const std::filesystem::path& path);

class DataPaths {
public:
    explicit DataPaths(std::filesystem::path programFolder)
        : programFolder_(std::move(programFolder)) {}

    const std::filesystem::path& programFolder() const { return programFolder_; }
    // programFolder/fangan/<code>
    std::filesystem::path schemeFolder(std::string_view languageCode) const;
    // programFolder/fangan/<code>/<name>.fga, or the existing file whose extension differs
    // only in case; empty when the code or name is empty or no plain file name.
    std::filesystem::path schemeFile(std::string_view languageCode, std::string_view name) const;
    // programFolder/bat
    std::filesystem::path batchFolder() const;
    // programFolder/bat/<name>, no extension added; empty when the name is empty or no plain
    // file name.
    std::filesystem::path batchFile(std::string_view name) const;
    std::filesystem::path siteList() const;  // site.ini
    std::filesystem::path helpText() const;  // help/shuoming.txt
    std::filesystem::path helpPage() const;  // help/help.htm

private:
    std::filesystem::path programFolder_;
};

}  // namespace orvoca
