// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The one place that builds the data paths: the user's data (scheme folders, bat/, site.ini)
// below the data folder, the installed files (help/) below the program folder. Which folder is
// the data folder is decided by locateDataPaths (data_location.h).

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

namespace orvoca {

// A scheme name, batch name or language code is a file name, never a path: no separator, no
// NUL, not "." or "..".
bool isPlainFileName(std::string_view name);

// Why a scheme name cannot be the name of a scheme file, so that a refusal can say it.
enum class SchemeNameProblem { None, Empty, Separator, DotName, TooLong };
SchemeNameProblem schemeNameProblem(std::string_view name);
// The longest scheme name in UTF-8 bytes: the file system's limit of 255 for a file name, less
// ".fga-journal", the name of the file SQLite writes beside the scheme at every change.
inline constexpr std::size_t kLongestSchemeName = 243;

// Paths from and to the UTF-8 text the program holds them in.
std::filesystem::path pathFromUtf8(std::string_view text);
std::string utf8FromPath(const std::filesystem::path& path);

class DataPaths {
public:
    // The data kept in the program folder itself (a build tree, a portable copy).
    explicit DataPaths(std::filesystem::path programFolder)
        : programFolder_(programFolder), dataFolder_(std::move(programFolder)) {}
    DataPaths(std::filesystem::path programFolder, std::filesystem::path dataFolder)
        : programFolder_(std::move(programFolder)), dataFolder_(std::move(dataFolder)) {}

    const std::filesystem::path& programFolder() const { return programFolder_; }
    const std::filesystem::path& dataFolder() const { return dataFolder_; }
    // dataFolder/fangan/<code>
    std::filesystem::path schemeFolder(std::string_view languageCode) const;
    // dataFolder/fangan/<code>/<name>.fga, or the existing file whose extension differs
    // only in case; empty when the code or name is empty or no plain file name.
    std::filesystem::path schemeFile(std::string_view languageCode, std::string_view name) const;
    // dataFolder/fangan/<code>/programs.txt: which scheme goes with which program's windows.
    std::filesystem::path programBindings(std::string_view languageCode) const;
    // dataFolder/bat
    std::filesystem::path batchFolder() const;
    // dataFolder/bat/<name>, no extension added; empty when the name is empty or no plain
    // file name.
    std::filesystem::path batchFile(std::string_view name) const;
    std::filesystem::path siteList() const;  // dataFolder/site.ini
    std::filesystem::path helpText() const;  // programFolder/help/shuoming.txt
    std::filesystem::path helpPage() const;  // programFolder/help/help.htm

private:
    std::filesystem::path programFolder_;
    std::filesystem::path dataFolder_;
};

}  // namespace orvoca
