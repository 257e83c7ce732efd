// SPDX-License-Identifier: GPL-3.0-or-later
#include "schemes/site_list.h"

#include <optional>
#include <system_error>
#include <unordered_set>

#include "platform/text.h"
#include "platform/whole_file.h"

namespace orvoca {
namespace {

constexpr std::string_view kAddressKey = "site";

std::string_view trimmed(std::string_view s) {
    const auto first = s.find_first_not_of(" \t");
    if (first == std::string_view::npos) return {};
    return s.substr(first, s.find_last_not_of(" \t") - first + 1);
}

char lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

std::string lowered(std::string_view s) {
    std::string result(s);
    for (char& c : result) c = lower(c);
    return result;
}

// INI names match ignoring ASCII case, as the system's profile functions match them.
bool sameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (lower(a[i]) != lower(b[i])) return false;
    return true;
}

// The section name of a header line "[name]", if the line is one.
std::optional<std::string_view> sectionName(std::string_view line) {
    line = trimmed(line);
    if (line.empty() || line.front() != '[') return std::nullopt;
    line.remove_prefix(1);
    return trimmed(line.substr(0, line.find(']')));
}

// The value of a line "key = value" for the given key, if the line is one.
std::optional<std::string_view> valueOf(std::string_view line, std::string_view key) {
    const auto equals = line.find('=');
    if (equals == std::string_view::npos || !sameName(trimmed(line.substr(0, equals)), key))
        return std::nullopt;
    auto value = trimmed(line.substr(equals + 1));
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
        value = value.substr(1, value.size() - 2);
    return value;
}

// The file's lines; an empty list for a missing file; nothing when the file exists but cannot
// be taken whole (unreadable, or bytes that are neither UTF-8 nor GB18030), since writing such a
// file back would lose what it holds.
std::optional<std::vector<std::string>> readLines(const std::filesystem::path& file) {
    std::error_code error;
    const auto status = std::filesystem::status(file, error);
    if (status.type() == std::filesystem::file_type::not_found) return std::vector<std::string>{};
    const WholeFile read = readWholeFile(file);
    if (read.status != WholeFile::Status::Ok) return std::nullopt;
    if (!isValidUtf8(read.bytes) && !fromCodePage936(read.bytes)) return std::nullopt;
    return splitLines(decodeDataText(read.bytes));
}

bool writeLines(const std::filesystem::path& file, const std::vector<std::string>& lines) {
    std::string text;
    for (const auto& line : lines) {
        text += line;
        text += '\n';
    }
    return writeDataTextFile(file, text);
}

// Index range [begin, end) of the first section with the given name: its header and its lines.
struct SectionSpan {
    std::size_t begin = 0;
    std::size_t end = 0;
};

std::optional<SectionSpan> findSection(const std::vector<std::string>& lines,
                                       std::string_view name) {
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const auto found = sectionName(lines[i]);
        if (!found || !sameName(*found, name)) continue;
        std::size_t end = i + 1;
        while (end < lines.size() && !sectionName(lines[end])) ++end;
        return SectionSpan{i, end};
    }
    return std::nullopt;
}

}  // namespace

bool isValidSiteName(std::string_view name) {
    return !name.empty() && name.find_first_of("[]=\r\n") == std::string_view::npos &&
           trimmed(name).size() == name.size();
}

std::vector<Site> SiteList::sites() const {
    const auto lines = readLines(file_);
    if (!lines) return {};
    std::vector<Site> result;
    std::unordered_set<std::string> known;  // the names so far, in lower case
    Site* current = nullptr;
    for (const auto& line : *lines) {
        if (const auto name = sectionName(line)) {
            current = nullptr;
            if (!known.insert(lowered(*name)).second) continue;
            result.push_back({std::string(*name), {}});
            current = &result.back();
            continue;
        }
        // The first "site" of a section counts, as the profile functions read it.
        const auto value = valueOf(line, kAddressKey);
        if (current != nullptr && value) {
            current->address = *value;
            current = nullptr;
        }
    }
    return result;
}

SiteWrite SiteList::add(std::string_view name, std::string_view address) const {
    if (!isValidSiteName(name)) return SiteWrite::InvalidName;
    if (address.find_first_of("\r\n") != std::string_view::npos) return SiteWrite::InvalidAddress;
    auto lines = readLines(file_);
    if (!lines) return SiteWrite::Failed;
    const std::string entry = std::string(kAddressKey) + "=" + std::string(address);
    if (const auto section = findSection(*lines, name)) {
        std::size_t last = section->begin;  // the last non-blank line of the section
        bool replaced = false;
        for (std::size_t i = section->begin + 1; i < section->end && !replaced; ++i) {
            if (valueOf((*lines)[i], kAddressKey)) {
                (*lines)[i] = entry;
                replaced = true;
            } else if (!trimmed((*lines)[i]).empty()) {
                last = i;
            }
        }
        if (!replaced) lines->insert(lines->begin() + static_cast<std::ptrdiff_t>(last) + 1, entry);
    } else {
        lines->push_back("[" + std::string(name) + "]");
        lines->push_back(entry);
    }
    return writeLines(file_, *lines) ? SiteWrite::Written : SiteWrite::Failed;
}

bool SiteList::remove(std::string_view name) const {
    auto lines = readLines(file_);
    if (!lines) return false;
    // Every section of that name goes, so that no hidden repeat turns up in its place.
    std::vector<std::string> kept;
    bool removing = false;
    for (auto& line : *lines) {
        if (const auto section = sectionName(line)) removing = sameName(*section, name);
        if (!removing) kept.push_back(std::move(line));
    }
    return kept.size() == lines->size() || writeLines(file_, kept);
}

}  // namespace orvoca
