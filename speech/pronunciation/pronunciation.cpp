// SPDX-License-Identifier: GPL-3.0-or-later
#include "speech/pronunciation/pronunciation.h"

#include <algorithm>
#include <array>
#include <cctype>

#include "speech/espeak/espeak_voice.h"
#include "speech/pronunciation/mandarin_model_phones.h"
#include "speech/pronunciation/phone_mapping.h"

namespace orvoca::speech {
namespace {

const std::array<const char*, 20> kSmallNumbers = {
    "zero",     "one",     "two",     "three",     "four",     "five",    "six",
    "seven",    "eight",   "nine",    "ten",       "eleven",   "twelve",  "thirteen",
    "fourteen", "fifteen", "sixteen", "seventeen", "eighteen", "nineteen"};
const std::array<const char*, 10> kTens = {"",      "",      "twenty",  "thirty", "forty",
                                           "fifty", "sixty", "seventy", "eighty", "ninety"};

void appendNumber(const std::string& digits, std::vector<std::string>& words) {
    if (digits.size() > 2 || (digits.size() == 2 && digits[0] == '0')) {
        for (char d : digits) words.emplace_back(kSmallNumbers[static_cast<size_t>(d - '0')]);
        return;
    }
    int value = std::stoi(digits);
    if (value < 20) {
        words.emplace_back(kSmallNumbers[static_cast<size_t>(value)]);
        return;
    }
    words.emplace_back(kTens[static_cast<size_t>(value / 10)]);
    if (value % 10 != 0) words.emplace_back(kSmallNumbers[static_cast<size_t>(value % 10)]);
}

std::string joined(const std::vector<std::string>& parts) {
    std::string text;
    for (const std::string& part : parts) {
        if (part.empty()) continue;
        if (!text.empty()) text += ' ';
        text += part;
    }
    return text;
}

std::optional<std::string> espeakPhones(const std::string& text, const char* voice,
                                        PhonemeSource source) {
    auto tokens = espeakPhonemes(text, voice);
    if (!tokens) return std::nullopt;
    std::string phones = joined(modelPhones(*tokens, source));
    if (phones.empty()) return std::nullopt;
    return phones;
}

// UTF-8 characters of a text, one string each.
std::vector<std::string> characters(const std::string& text) {
    std::vector<std::string> result;
    for (size_t i = 0; i < text.size();) {
        auto lead = static_cast<unsigned char>(text[i]);
        size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        result.push_back(text.substr(i, length));
        i += length;
    }
    return result;
}

// espeak-ng's reading of a character, in the Mandarin models' phones.
std::optional<std::string> mandarinModelPhones(const std::string& character) {
    auto tokens = espeakPhonemes(character, "cmn-latn-pinyin");
    if (!tokens) return std::nullopt;
    auto syllables = pinyinSyllables(*tokens);
    if (!syllables || syllables->empty()) return std::nullopt;
    std::vector<std::string> parts;
    for (const std::string& syllable : *syllables) {
        auto phones = mandarinSyllablePhones(syllable);
        if (!phones) return std::nullopt;
        parts.push_back(*phones);
    }
    return joined(parts);
}

// The code point of one UTF-8 character (as `characters` cuts them).
char32_t codePoint(const std::string& character) {
    auto byte = [&](size_t i) { return static_cast<unsigned char>(character[i]); };
    if (character.size() == 1) return byte(0);
    char32_t value = byte(0) & (0xFF >> (character.size() + 1));
    for (size_t i = 1; i < character.size(); ++i) value = (value << 6) | (byte(i) & 0x3F);
    return value;
}

// The characters that are said: Chinese characters, and letters and digits (which the
// dictionary spells as "A." and so on). Punctuation, symbols and spaces are not said.
std::vector<std::string> saidCharacters(const std::string& text) {
    std::vector<std::string> said;
    for (std::string& character : characters(text)) {
        const char32_t c = codePoint(character);
        if (c < 0x80) {
            if (!std::isalnum(static_cast<int>(c))) continue;
            if (std::isalpha(static_cast<int>(c)))
                character = std::string(1, char(std::toupper(static_cast<int>(c)))) + ".";
        } else if (!(c >= 0x3400 && c <= 0x9FFF) && !(c >= 0xF900 && c <= 0xFAFF) && c < 0x20000) {
            continue;  // not a CJK ideograph
        }
        said.push_back(std::move(character));
    }
    return said;
}

// Syllables in espeak-ng's Mandarin reading: its tone digits, outside English stretches.
size_t mandarinSyllableCount(const std::vector<std::string>& tokens) {
    size_t count = 0;
    bool english = false;
    for (const std::string& token : tokens) {
        if (token.size() > 2 && token.front() == '(' && token.back() == ')')
            english = token == "(en)";
        else if (!english && !token.empty() && token.back() >= '0' && token.back() <= '9')
            ++count;
    }
    return count;
}

size_t ideographCount(const std::vector<std::string>& said) {
    return static_cast<size_t>(std::count_if(said.begin(), said.end(), [](const std::string& c) {
        return static_cast<unsigned char>(c[0]) >= 0x80;
    }));
}

// espeak-ng's cmn-latn-pinyin readings of a Chinese phrase, the right one first. Its word readings
// settle characters with several readings, but a few of its words carry a syllable too many
// (浏览 as liú lán, then 览 again): a Chinese character is one syllable, so where a phrase of
// characters alone reads longer, it is read in the longest pieces that do not, and espeak-ng's
// own reading follows as the second, since its voice says the phrase that way. (Digits and
// letters may take several syllables each, so phrases with them are taken as read.)
std::vector<std::vector<std::string>> mandarinVoiceReadings(const std::string& phrase) {
    auto whole = espeakPhonemes(phrase, "cmn-latn-pinyin");
    if (!whole) return {};
    const std::vector<std::string> said = saidCharacters(phrase);
    if (ideographCount(said) < said.size() || mandarinSyllableCount(*whole) <= ideographCount(said))
        return {*whole};
    std::vector<std::string> tokens;
    for (size_t at = 0; at < said.size();) {
        for (size_t length = said.size() - at; length > 0; --length) {
            const std::vector<std::string> piece(said.begin() + long(at),
                                                 said.begin() + long(at + length));
            std::string text;
            for (const std::string& character : piece) text += character;
            auto read = espeakPhonemes(text, "cmn-latn-pinyin");
            if (!read) return {};
            if (length > 1 && mandarinSyllableCount(*read) > ideographCount(piece)) continue;
            tokens.insert(tokens.end(), read->begin(), read->end());
            at += length;
            break;
        }
    }
    return {tokens, *whole};
}

// A Mandarin model's dictionary holds words as well as characters, and a word settles the
// reading of a character with several (重启 chóng qǐ, not zhòng): the longest word that starts
// at each point is taken, a character alone only when no word starts there.
std::optional<std::string> mandarinPhones(const std::string& phrase,
                                          const DictionaryLookup& dictionary) {
    const std::vector<std::string> said = saidCharacters(phrase);
    std::vector<std::string> parts;
    for (size_t at = 0; at < said.size();) {
        std::optional<std::string> phones;
        size_t length = said.size() - at;
        for (; length > 0; --length) {
            std::string word;
            for (size_t i = at; i < at + length; ++i) word += said[i];
            if ((phones = dictionary(word))) break;
        }
        if (!phones) {
            // Not in the dictionary: espeak-ng's reading mapped onto the model's phones.
            phones = mandarinModelPhones(said[at]);
            if (!phones) return std::nullopt;
            length = 1;
        }
        parts.push_back(*phones);
        at += length;
    }
    return joined(parts);
}

}  // namespace

std::vector<std::string> spokenEnglishWords(const std::string& phrase) {
    std::vector<std::string> words;
    std::string word;
    std::string number;
    auto flush = [&] {
        while (!word.empty() && word.back() == '\'') word.pop_back();
        if (!word.empty()) words.push_back(word);
        if (!number.empty()) appendNumber(number, words);
        word.clear();
        number.clear();
    };
    for (char c : phrase) {
        auto u = static_cast<unsigned char>(c);
        if (std::isdigit(u)) {
            if (!word.empty()) flush();
            number += c;
        } else if (std::isalpha(u) || (c == '\'' && !word.empty())) {
            if (!number.empty()) flush();
            word += static_cast<char>(std::tolower(u));
        } else {
            flush();
        }
    }
    flush();
    return words;
}

bool isChinesePhrase(const std::string& phrase) {
    for (char c : phrase) {
        if (static_cast<unsigned char>(c) >= 0x80) return true;
    }
    return false;
}

std::optional<std::string> phrasePhones(const std::string& phrase,
                                        const DictionaryLookup& dictionary, bool mandarinModel) {
    auto pronunciations = phrasePronunciations(phrase, dictionary, mandarinModel);
    if (pronunciations.empty()) return std::nullopt;
    return pronunciations.front();
}

std::vector<std::string> phrasePronunciations(const std::string& phrase,
                                              const DictionaryLookup& dictionary,
                                              bool mandarinModel) {
    std::vector<std::string> parts;
    if (mandarinModel) {
        auto phones = mandarinPhones(phrase, dictionary);
        if (!phones) return {};
        parts.push_back(*phones);
    } else if (isChinesePhrase(phrase)) {
        std::vector<std::string> pronunciations;
        for (const auto& tokens : mandarinVoiceReadings(phrase)) {
            std::string phones = joined(modelPhones(tokens, PhonemeSource::MandarinVoice));
            if (phones.empty()) return {};
            if (pronunciations.empty() || pronunciations.front() != phones)
                pronunciations.push_back(std::move(phones));
        }
        return pronunciations;
    } else {
        for (const std::string& word : spokenEnglishWords(phrase)) {
            auto phones = dictionary(word);
            if (!phones) phones = espeakPhones(word, "en-us", PhonemeSource::EnglishVoice);
            if (!phones) return {};
            parts.push_back(*phones);
        }
    }
    std::string phones = joined(parts);
    if (phones.empty()) return {};
    return {phones};
}

}  // namespace orvoca::speech
