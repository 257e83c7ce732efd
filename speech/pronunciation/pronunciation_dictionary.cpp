// SPDX-License-Identifier: GPL-3.0-or-later
#include "speech/pronunciation/pronunciation_dictionary.h"

#include <algorithm>
#include <fstream>
#include <limits>
#include <sstream>

namespace orvoca::speech {
namespace {

uint32_t wordHash(const std::string& word) {
    uint32_t hash = 2166136261u;  // FNV-1a
    for (unsigned char c : word) hash = (hash ^ c) * 16777619u;
    return hash;
}

// A dictionary line as its word and its phones; nothing for comments and lines without phones,
// which PocketSphinx skips too.
std::optional<std::pair<std::string, std::string>> entryOf(const std::string& line) {
    if (line.rfind("##", 0) == 0 || line.rfind(";;", 0) == 0) return std::nullopt;
    std::istringstream fields(line);
    std::string word, phone, phones;
    if (!(fields >> word)) return std::nullopt;
    while (fields >> phone) phones += (phones.empty() ? "" : " ") + phone;
    if (phones.empty()) return std::nullopt;
    return std::pair{std::move(word), std::move(phones)};
}

}  // namespace

std::optional<PronunciationDictionary> PronunciationDictionary::open(
    const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    PronunciationDictionary dictionary(file);
    uint64_t offset = 0;
    for (std::string line; std::getline(in, line); offset += line.size() + 1) {
        if (offset > std::numeric_limits<uint32_t>::max()) break;
        if (auto entry = entryOf(line))
            dictionary.entries_.push_back({wordHash(entry->first), uint32_t(offset)});
    }
    if (in.bad()) return std::nullopt;
    std::stable_sort(dictionary.entries_.begin(), dictionary.entries_.end(),
                     [](const Entry& a, const Entry& b) { return a.hash < b.hash; });
    dictionary.entries_.shrink_to_fit();
    return dictionary;
}

std::optional<std::string> PronunciationDictionary::phones(const std::string& word) const {
    const uint32_t hash = wordHash(word);
    auto first = std::lower_bound(entries_.begin(), entries_.end(), hash,
                                  [](const Entry& entry, uint32_t h) { return entry.hash < h; });
    if (first == entries_.end() || first->hash != hash) return std::nullopt;
    std::ifstream in(file_, std::ios::binary);
    for (auto it = first; it != entries_.end() && it->hash == hash; ++it) {
        in.clear();
        in.seekg(it->offset);
        std::string line;
        if (!std::getline(in, line)) continue;
        auto entry = entryOf(line);
        if (entry && entry->first == word) return entry->second;
    }
    return std::nullopt;
}

bool writeEntriesOfWords(const std::filesystem::path& dictionary,
                         const std::unordered_set<std::string>& words,
                         const std::filesystem::path& to) {
    std::ifstream in(dictionary, std::ios::binary);
    std::ofstream out(to, std::ios::binary | std::ios::trunc);
    if (!in || !out) return false;
    for (std::string line; std::getline(in, line);) {
        auto entry = entryOf(line);
        if (!entry) continue;
        std::string& word = entry->first;
        const size_t open = word.find('(');
        if (open != std::string::npos && open > 0 && word.back() == ')') word.erase(open);
        if (words.count(word) > 0) out << line << '\n';
    }
    return !in.bad() && bool(out.flush());
}

}  // namespace orvoca::speech
