// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/linux/speech/pronunciation.h"

#include <array>
#include <cctype>

#include "platform/linux/speech/espeak_voice.h"
#include "platform/linux/speech/phone_mapping.h"

namespace orvoca::speech {
namespace {

// Turns a phrase into model phones separated by spaces. With a Mandarin model each character is
// looked up in the dictionary. Without one, a Chinese phrase goes whole through an espeak-ng
// voice, while an English phrase is cut into spoken words that are looked up one by one, with
// espeak-ng for those the dictionary lacks. Where neither source knows a part, the whole phrase
// gives nothing, so a phrase is not returned with that part silently left out.
const std::array<const char*, 20> kSmallNumbers = {
    "zero",     "one",     "two",     "three",     "four",     "five",    "six",
    "seven",    "eight",   "nine",    "ten",       "eleven",   "twelve",  "thirteen",
    "fourteen", "fifteen", "sixteen", "seventeen", "eighteen", "nineteen"};
// Indexed by the tens digit. The first two stay empty because values below 20 come from
// kSmallNumbers.
const std::array<const char*, 10> kTens = {"",      "",      "twenty",  "thirty", "forty",
                                           "fifty", "sixty", "seventy", "eighty", "ninety"};

// Needs at least one digit and nothing but digits. Three or more digits, or two with a leading
// zero, are read one by one: "110" gives "one one zero" and "07" gives "zero seven".
void appendNumber(const std::string& digits, std::vector<std::string>& words) {
    if (digits.size() > 2 || (digits.size() == 2 && digits[0] == '0')) {
        for (char d : digits) words.emplace_back(kSmallNumbers[static_cast<size_t>(d - '0')]);
        return;
    }
    // At most two digits are left here, so the conversion cannot overflow.
    int value = std::stoi(digits);
    if (value < 20) {
        words.emplace_back(kSmallNumbers[static_cast<size_t>(value)]);
        return;
    }
    // 42 takes kTens[4] and kSmallNumbers[2], "forty two"; 40 has no remainder and stays "forty".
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

// Text for which no phones are left after the mapping counts as a failure, the same as a missing
// voice.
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
        // The lead byte tells the length: "中" starts with 0xE4, which is below 0xF0, so it takes 3
        // bytes. If the text ends inside a character, substr returns the bytes that are there and
        // the loop ends.
        size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        result.push_back(text.substr(i, length));
        i += length;
    }
    return result;
}

}  // namespace

// Letters and digits collect in separate runs, and a change from one to the other ends the run:
// "MP3" gives "mp", "three".
std::vector<std::string> spokenEnglishWords(const std::string& phrase) {
    std::vector<std::string> words;
    std::string word;
    std::string number;
    // At most one of the two runs holds text here, so their order does not matter. Apostrophes at
    // the end of a word are dropped, those inside it stay: "dogs'" gives "dogs", "don't" is kept.
    auto flush = [&] {
        while (!word.empty() && word.back() == '\'') word.pop_back();
        if (!word.empty()) words.push_back(word);
        if (!number.empty()) appendNumber(number, words);
        word.clear();
        number.clear();
    };
    for (char c : phrase) {
        // The <cctype> functions must not get a negative value, which a byte from 0x80 up is where
        // char is signed.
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

// One byte outside ASCII is enough, so a mixed phrase such as "打开 Word" goes whole to the Mandarin
// voice.
bool isChinesePhrase(const std::string& phrase) {
    for (char c : phrase) {
        if (static_cast<unsigned char>(c) >= 0x80) return true;
    }
    return false;
}

std::optional<std::string> phrasePhones(const std::string& phrase,
                                        const DictionaryLookup& dictionary, bool mandarinModel) {
    std::vector<std::string> parts;
    if (mandarinModel) {
        for (const std::string& character : characters(phrase)) {
            // ASCII spaces and punctuation have no sound and are skipped; ASCII letters and digits
            // need a dictionary entry of their own.
            if (character.size() == 1 && !std::isalnum(static_cast<unsigned char>(character[0])))
                continue;
            auto phones = dictionary(character);
            if (!phones) return std::nullopt;
            parts.push_back(*phones);
        }
    } else if (isChinesePhrase(phrase)) {
        auto phones = espeakPhones(phrase, "cmn-latn-pinyin", PhonemeSource::MandarinVoice);
        if (!phones) return std::nullopt;
        parts.push_back(*phones);
    } else {
        for (const std::string& word : spokenEnglishWords(phrase)) {
            auto phones = dictionary(word);
            if (!phones) phones = espeakPhones(word, "en-us", PhonemeSource::EnglishVoice);
            if (!phones) return std::nullopt;
            parts.push_back(*phones);
        }
    }
    std::string phones = joined(parts);
    // A phrase of ASCII punctuation alone gets through the loops without a part; it gives nothing
    // instead of an empty pronunciation.
    if (phones.empty()) return std::nullopt;
    return phones;
}

}  // namespace orvoca::speech
