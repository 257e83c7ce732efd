// SPDX-License-Identifier: GPL-3.0-or-later
#include "schemes/data_paths.h"

namespace orvoca {

// Joins the names of data and help files onto the two folders a DataPaths holds, and judges which
// names may become part of a path. schemeFile, programBindings and batchFile test their names with
// isPlainFileName and answer a refused one with an empty path, which callers have to check for.
// schemeFolder joins its code untested, so schemeFile and programBindings test the code before
// calling it. Only schemeFile looks at the disk.
std::filesystem::path pathFromUtf8(std::string_view text) {
    // The char8_t string makes the path read the bytes as UTF-8, not in the platform's narrow
    // encoding.
    return std::filesystem::path(std::u8string(text.begin(), text.end()));
}

std::string utf8FromPath(const std::filesystem::path& path) {
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}

// The length 3 keeps the NUL in the searched set; without it the set would end before the NUL. An
// empty name passes, so callers test for that themselves.
bool isPlainFileName(std::string_view name) {
    // "." and ".." name folders; "v1..2" is a name like any other.
    return name.find_first_of(std::string_view("/\\\0", 3)) == std::string_view::npos &&
           name != "." && name != "..";
}

SchemeNameProblem schemeNameProblem(std::string_view name) {
    if (name.empty()) return SchemeNameProblem::Empty;
    // Tested before isPlainFileName, which refuses these two as well and would have them reported
    // as Separator.
    if (name == "." || name == "..") return SchemeNameProblem::DotName;
    if (!isPlainFileName(name)) return SchemeNameProblem::Separator;
    if (name.size() > kLongestSchemeName) return SchemeNameProblem::TooLong;
    return SchemeNameProblem::None;
}

std::filesystem::path DataPaths::schemeFolder(std::string_view languageCode) const {
    return dataFolder_ / "fangan" / pathFromUtf8(languageCode);
}

std::filesystem::path DataPaths::schemeFile(std::string_view languageCode,
                                            std::string_view name) const {
    if (languageCode.empty() || name.empty() || !isPlainFileName(languageCode) ||
        !isPlainFileName(name))
        return {};
    const auto folder = schemeFolder(languageCode);
    // Files copied from Windows may carry the extension in capitals ("办公.FGA"): an existing
    // file with the extension in any case is the scheme's; ".fga" is tried first and is the name
    // of a new one.
    std::error_code ec;
    // Bits 0 to 2 put f, g and a in capitals: 0 gives "fga", 1 "Fga", 5 "FgA" and 7 "FGA".
    for (int capitals = 0; capitals < 8; ++capitals) {
        std::string fileName(name);
        fileName += '.';
        for (int i = 0; i < 3; ++i) {
            const char letter = "fga"[i];
            fileName += (capitals & (1 << i)) ? static_cast<char>(letter - 'a' + 'A') : letter;
        }
        auto candidate = folder / pathFromUtf8(fileName);
        // An error while looking counts as not there, and the search goes on.
        if (std::filesystem::exists(candidate, ec)) return candidate;
    }
    return folder / pathFromUtf8(std::string(name) + ".fga");
}

std::filesystem::path DataPaths::programBindings(std::string_view languageCode) const {
    if (languageCode.empty() || !isPlainFileName(languageCode)) return {};
    return schemeFolder(languageCode) / "programs.txt";
}

std::filesystem::path DataPaths::batchFolder() const {
    return dataFolder_ / "bat";
}

std::filesystem::path DataPaths::batchFile(std::string_view name) const {
    if (name.empty() || !isPlainFileName(name)) return {};
    return batchFolder() / pathFromUtf8(name);
}

std::filesystem::path DataPaths::siteList() const {
    return dataFolder_ / "site.ini";
}
std::filesystem::path DataPaths::helpText() const {
    return programFolder_ / "help" / "shuoming.txt";
}
std::filesystem::path DataPaths::helpPage() const {
    return programFolder_ / "help" / "help.htm";
}

}  // namespace orvoca
