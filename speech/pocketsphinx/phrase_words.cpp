// SPDX-License-Identifier: GPL-3.0-or-later
#include "speech/pocketsphinx/phrase_words.h"

#include <algorithm>
#include <bit>
#include <charconv>

namespace orvoca::speech {
namespace {

// Numbers phrases from 0 in order of arrival and finds them again through a hash table. A word's
// number indexes ends_ and phones_, and its text lies in text_; words are only appended, so
// numbers stay valid. Phrases that failed are remembered and not tried again.
constexpr std::string_view kPrefix = "orvoca_";

}  // namespace

PhraseWords::PhraseWords(Pronounce pronounce, AddToDictionary add)
    : pronounce_(std::move(pronounce)), add_(std::move(add)) {}

std::optional<PhraseWords::Number> PhraseWords::wordFor(const std::string& phrase) {
    if (!slots_.empty()) {
        // slotOf needs a table that is not empty, hence the check before it.
        if (const Number known = slots_[slotOf(phrase)]) return known - 1;
    }
    if (unsayable_.count(phrase) > 0) return std::nullopt;
    const std::vector<std::string> pronunciations = pronounce_(phrase);
    const auto word = static_cast<Number>(size());
    // The dictionary comes first: a refused word leaves its number free for the next phrase.
    if (pronunciations.empty() || !add_(nameOf(word), pronunciations)) {
        unsayable_.insert(phrase);
        return std::nullopt;
    }
    const std::string& phones = pronunciations.front();
    // Phones are separated by single spaces, so "a b c" counts as 3.
    add(phrase, int(std::count(phones.begin(), phones.end(), ' ') + 1));
    return word;
}

// After "open" and "close" ends_ holds 4 and 9, so word 1 is 5 characters from 4. The view points
// into text_, which adding a phrase may move.
std::string_view PhraseWords::phrase(Number word) const {
    const uint32_t begin = word == 0 ? 0 : ends_[word - 1];
    return std::string_view(text_).substr(begin, ends_[word] - begin);
}

// The mask needs a power of two as size, and probing ends because some slot is always empty.
size_t PhraseWords::slotOf(std::string_view phrase) const {
    const size_t mask = slots_.size() - 1;
    size_t slot = std::hash<std::string_view>()(phrase) & mask;
    while (slots_[slot] != 0 && this->phrase(slots_[slot] - 1) != phrase) slot = (slot + 1) & mask;
    return slot;
}

void PhraseWords::add(std::string_view phrase, int phones) {
    text_.append(phrase);
    ends_.push_back(static_cast<uint32_t>(text_.size()));
    phones_.push_back(static_cast<uint16_t>(std::min(phones, 0xffff)));
    // size() already counts the new word: the ninth needs 18 of 16 slots, so the table grows to 32
    // and everything is placed again.
    if (2 * size() <= slots_.size()) {
        slots_[slotOf(phrase)] = static_cast<Number>(size());
        return;
    }
    // Twice the slots: at most half of them in use, so that a look-up passes few others.
    slots_.assign(std::bit_ceil(std::max<size_t>(16, 2 * size() + 1)), 0);
    for (Number word = 0; word < size(); ++word) slots_[slotOf(this->phrase(word))] = word + 1;
}

std::string PhraseWords::nameOf(Number word) {
    return std::string(kPrefix) + std::to_string(word);
}

std::optional<PhraseWords::Number> PhraseWords::wordNamed(std::string_view name) {
    if (name.substr(0, kPrefix.size()) != kPrefix || name.size() == kPrefix.size())
        return std::nullopt;
    Number word = 0;
    const char* end = name.data() + name.size();
    const auto [at, error] = std::from_chars(name.data() + kPrefix.size(), end, word);
    // Digits must fill the rest: "orvoca_12x" is refused, as is a number too large for Number.
    // Whether the word was added is not checked.
    if (error != std::errc() || at != end) return std::nullopt;
    return word;
}

}  // namespace orvoca::speech
