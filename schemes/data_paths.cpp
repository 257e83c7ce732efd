// SPDX-License-Identifier: GPL-3.0-or-later
#include "schemes/data_paths.h"

namespace orvoca {
namespace {
std::filesystem::path u8path(std::string_view s) {
    return std::filesystem::path(std::u8string(s.begin(), s.end()));
}
}  // namespace

bool isPlainFileName(std::string_view name) {
    return name.find('/') == std::string_view::npos && name.find('\\') == std::string_view::npos &&
           name.find("..") == std::string_view::npos && name.find('\0') == std::string_view::npos;
}

std::filesystem::path DataPaths::schemeFolder(std::string_view languageCode) const {
    return programFolder_ / "fangan" / u8path(languageCode);
}

std::filesystem::path DataPaths::schemeFile(std::string_view languageCode,
                                            std::string_view name) const {
    std::string fileName(name);
    fileName += ".fga";
    return schemeFolder(languageCode) / u8path(fileName);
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
