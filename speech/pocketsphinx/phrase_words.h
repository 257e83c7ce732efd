// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The dictionary words that phrases are heard as. Each distinct phrase becomes one word of the
// decoder's dictionary the first time it is listed and keeps it for the decoder's life, so the
// dictionary grows with the distinct phrases ever listed, not with every list. Kept compact, a
// few dozen bytes a phrase: a scheme may list ten thousand.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace orvoca::speech {

class PhraseWords {
public:
    using Number = uint32_t;
    // A phrase's pronunciations as phone strings, the main one first; none when it cannot be said.
    using Pronounce = std::function<std::vector<std::string>(const std::string& phrase)>;
    // Puts a word with its pronunciations into the decoder's dictionary; false when refused.
    using AddToDictionary = std::function<bool(const std::string& name,
                                               const std::vector<std::string>& pronunciations)>;

    PhraseWords(Pronounce pronounce, AddToDictionary add);

    // The word of a phrase, added the first time; nothing when it cannot be said.
    std::optional<Number> wordFor(const std::string& phrase);
    // The word's name in the dictionary, and the word a name belongs to (nothing for other names).
    static std::string nameOf(Number word);
    static std::optional<Number> wordNamed(std::string_view name);

    // Of a word given by wordFor: the phrase it stands for and the phones of its main reading.
    std::string_view phrase(Number word) const;
    int phones(Number word) const { return phones_[word]; }
    // The words added so far.
    size_t size() const { return phones_.size(); }

private:
    // The slot of a phrase in slots_: its word's, or the empty one where it would go.
    size_t slotOf(std::string_view phrase) const;
    void add(std::string_view phrase, int phones);

    Pronounce pronounce_;
    AddToDictionary add_;
    // The phrases of the words one after another, and where each ends.
    std::string text_;
    std::vector<uint32_t> ends_;
    std::vector<uint16_t> phones_;
    // The words by their phrase's hash, open addressing: word + 1, or 0 for an empty slot.
    std::vector<Number> slots_;
    std::unordered_set<std::string> unsayable_;
};

}  // namespace orvoca::speech
