// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A model's pronunciation dictionary file ("word phone phone ..." per line), read word by word
// from the file: only an index of its words is held, a small part of what a decoder that loads
// the whole dictionary spends (README, "Speech recognition", for the measured figures).

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

namespace orvoca::speech {

class PronunciationDictionary {
public:
    // Nothing when the file cannot be read.
    static std::optional<PronunciationDictionary> open(const std::filesystem::path& file);

    // The phones of the word's first entry, separated by single spaces, as PocketSphinx reads
    // them: the word must match exactly; "word(2)" lines are its alternates and not the word.
    std::optional<std::string> phones(const std::string& word) const;
    size_t size() const { return entries_.size(); }

private:
    struct Entry {
        uint32_t hash;
        uint32_t offset;  // of the line in the file
    };
    explicit PronunciationDictionary(std::filesystem::path file) : file_(std::move(file)) {}

    std::filesystem::path file_;
    std::vector<Entry> entries_;  // by hash, lines of one hash in file order
};

// Copies the entries of the dictionary file whose word is one of `words` (an alternate
// "word(2)" counts as its word) to the file `to`, in their order. False when a file fails.
bool writeEntriesOfWords(const std::filesystem::path& dictionary,
                         const std::unordered_set<std::string>& words,
                         const std::filesystem::path& to);

}  // namespace orvoca::speech
