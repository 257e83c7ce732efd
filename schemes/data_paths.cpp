// SPDX-License-Identifier: GPL-3.0-or-later
#include "schemes/data_paths.h"

namespace orvoca {
namespace {
std::filesystem::path u8path(std::string_view s) {
    return std::filesystem::path(std::u8string(s.begin(), s.end()));
}
}  // namespace

bool isPlainFileName(std::string_view name) {
    // "." and ".." name folders; "v1..2" is a name like any other.
    return name.find_first_of(std::string_view("/\\\0", 3)) == std::string_view::npos &&
           name != "." && name != "..";
}

std::filesystem::path DataPaths::schemeFolder(std::string_view languageCode) const {
    return programFolder_ / "fangan" / u8path(languageCode);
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
    for (int capitals = 0; capitals < 8; ++capitals) {
        std::string fileName(name);
        fileName += '.';
        for (int i = 0; i < 3; ++i) {
            const char letter = "fga"[i];
            fileName += (capitals & (1 << i)) ? static_cast<char>(letter - 'a' + 'A') : letter;
        }
        auto candidate = folder / u8path(fileName);
        if (std::filesystem::exists(candidate, ec)) return candidate;
    }
    return folder / u8path(std::string(name) + ".fga");
}

std::filesystem::path DataPaths::batchFolder() const {
    return programFolder_ / "bat";
}

std::filesystem::path DataPaths::batchFile(std::string_view name) const {
    return batchFolder() / u8path(name);
}

std::filesystem::path DataPaths::siteList() const {
    return programFolder_ / "site.ini";
}
std::filesystem::path DataPaths::helpText() const {
    return programFolder_ / "help" / "shuoming.txt";
}
std::filesystem::path DataPaths::helpPage() const {
    return programFolder_ / "help" / "help.htm";
}

}  // namespace orvoca
