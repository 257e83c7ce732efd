// SPDX-License-Identifier: GPL-3.0-or-later
#include "speech/pronunciation/pronunciation_dictionary.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <limits>
#include <string_view>

namespace orvoca::speech {
namespace {

// Looks up the phones of a word without holding the dictionary's text in memory. Opening reads the
// file once and keeps, for each line with phones, a 32-bit hash of its word and the line's offset,
// sorted by hash. A lookup finds the run of equal hashes and reads those lines back, where the
// full word decides. The file must therefore stay unchanged while its index is in use. Copying the
// entries of chosen words needs no index and goes straight through the file.
uint32_t wordHash(std::string_view word) {
    uint32_t hash = 2166136261u;  // FNV-1a
    for (unsigned char c : word) hash = (hash ^ c) * 16777619u;
    return hash;
}

// What a stream's >> passes over between words.
bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

// The next field of `rest`, which then starts after it; empty when none is left.
std::string_view nextField(std::string_view& rest) {
    size_t start = 0;
    while (start < rest.size() && isBlank(rest[start])) ++start;
    size_t end = start;
    while (end < rest.size() && !isBlank(rest[end])) ++end;
    const std::string_view field = rest.substr(start, end - start);
    rest.remove_prefix(end);
    return field;
}

// The word of a dictionary line that has phones; nothing for comments and lines without phones,
// which PocketSphinx skips too.
std::optional<std::string_view> wordOf(std::string_view line) {
    if (line.starts_with("##") || line.starts_with(";;")) return std::nullopt;
    const std::string_view word = nextField(line);
    if (word.empty() || nextField(line).empty()) return std::nullopt;
    return word;
}

// A dictionary line as its word and its phones, in single spaces.
std::optional<std::pair<std::string, std::string>> entryOf(std::string_view line) {
    const auto word = wordOf(line);
    if (!word) return std::nullopt;
    // The word is a view into the line, so the pointer difference is its offset: in "  go G OW" it
    // starts at 2 and is 2 long, and the phones are cut from 4 on.
    std::string_view rest = line.substr(size_t(word->data() + word->size() - line.data()));
    std::string phones;
    for (std::string_view phone; !(phone = nextField(rest)).empty();) {
        if (!phones.empty()) phones += ' ';
        phones += phone;
    }
    return std::pair{std::string(*word), std::move(phones)};
}

}  // namespace

std::optional<PronunciationDictionary> PronunciationDictionary::open(
    const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    // Read whole and cut in place: a model's dictionary has over 100,000 lines.
    const std::string text{std::istreambuf_iterator<char>(in), {}};
    if (in.bad()) return std::nullopt;
    PronunciationDictionary dictionary(file);
    const std::string_view all = text;
    for (size_t offset = 0; offset < all.size();) {
        // Offsets are kept in 32 bits, so lines that start beyond that range stay out of the
        // index.
        if (offset > std::numeric_limits<uint32_t>::max()) break;
        // A last line without a line break gives npos, which the minimum turns into the end of the
        // text.
        const size_t end = std::min(all.find('\n', offset), all.size());
        if (auto word = wordOf(all.substr(offset, end - offset)))
            dictionary.entries_.push_back({wordHash(*word), uint32_t(offset)});
        offset = end + 1;
    }
    // Stability keeps lines of one hash in file order, so the first entry of a repeated word wins.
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
        // A failed read of an earlier candidate would otherwise make the seek fail too.
        in.clear();
        in.seekg(it->offset);
        std::string line;
        if (!std::getline(in, line)) continue;
        auto entry = entryOf(line);
        // Different words can share a hash, so the word itself is compared.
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
        // "read(2)" has its parenthesis at 4 and becomes "read"; a word that starts with one stays
        // whole. The line is written unchanged, marker included.
        if (open != std::string::npos && open > 0 && word.back() == ')') word.erase(open);
        if (words.count(word) > 0) out << line << '\n';
    }
    // Flushing first brings out write errors still hidden in the buffer.
    return !in.bad() && bool(out.flush());
}

}  // namespace orvoca::speech
