// SPDX-License-Identifier: GPL-3.0-or-later
#include "speech/pronunciation/phone_mapping.h"

#include <map>
#include <sstream>
#include <string_view>

namespace orvoca::speech {
namespace {

using Table = std::map<std::string, std::string, std::less<>>;

// espeak-ng en-us mnemonics -> CMU phones of the en-us model.
const Table& englishTable() {
    static const Table table = {
        // vowels and diphthongs
        {"a", "AE"},
        {"aa", "AE"},
        {"a#", "AH"},
        {"a2", "AH"},
        {"A:", "AA"},
        {"A@", "AA R"},
        {"0", "AA"},
        {"0@", "AO R"},
        {"O", "AO"},
        {"O:", "AO"},
        {"O@", "AO R"},
        {"o@", "AO R"},
        {"OI", "OY"},
        {"aI", "AY"},
        {"aI@", "AY ER"},
        {"aI3", "AY ER"},
        {"aU", "AW"},
        {"aU@", "AW ER"},
        {"E", "EH"},
        {"e@", "EH R"},
        {"eI", "EY"},
        {"I", "IH"},
        {"I2", "IH"},
        {"I#", "IH"},
        {"i", "IY"},
        {"i:", "IY"},
        {"i.", "IH"},
        {"i@3", "IH R"},
        {"@", "AH"},
        {"@2", "AH"},
        {"@5", "AH"},
        {"@L", "AH L"},
        {"3", "ER"},
        {"3:", "ER"},
        {"V", "AH"},
        {"U", "UH"},
        {"u:", "UW"},
        {"U@", "UH R"},
        {"oU", "OW"},
        {"oU@", "OW ER"},
        // consonants
        {"p", "P"},
        {"b", "B"},
        {"t", "T"},
        {"t#", "T"},
        {"t2", "T"},
        {"d", "D"},
        {"d#", "D"},
        {"k", "K"},
        {"g", "G"},
        {"f", "F"},
        {"v", "V"},
        {"T", "TH"},
        {"D", "DH"},
        {"s", "S"},
        {"z", "Z"},
        {"S", "SH"},
        {"Z", "ZH"},
        {"tS", "CH"},
        {"dZ", "JH"},
        {"h", "HH"},
        {"m", "M"},
        {"n", "N"},
        {"n-", "N"},
        {"N", "NG"},
        {"l", "L"},
        {"l/", "L"},
        {"r", "R"},
        {"r-", "R"},
        {"w", "W"},
        {"j", "Y"},
        {"?", "T"},
        {"x", "K"},
    };
    return table;
}

// espeak-ng cmn-latn-pinyin mnemonics (tone digits removed) -> the nearest English phones.
// Aspiration carries the pinyin voicing contrast: p/ph = b/p, t/th = d/t, k/kh = g/k. Where
// the nearest English phone was not the one that the English model heard best in espeak-ng's
// Mandarin speech, the table follows the model ("ong" as AO NG, final "N" as N). x is heard as
// English sh, and the ü of -üan keeps its e (全 Y UW EH N, apart from 群 Y UW N).
const Table& mandarinTable() {
    static const Table table = {
        // initials
        {"p", "B"},
        {"ph", "P"},
        {"m", "M"},
        {"f", "F"},
        {"t", "D"},
        {"th", "T"},
        {"n", "N"},
        {"l", "L"},
        {"k", "G"},
        {"kh", "K"},
        {"X", "HH"},
        {"x", "HH"},
        {"ts", "T S"},
        {"tsh", "T S"},
        {"s", "S"},
        {"ts.", "CH"},
        {"ts.h", "CH"},
        {"s.", "SH"},
        {"z.", "R"},
        {"tS;", "CH"},
        {"tS;h", "CH"},
        {"S;", "SH"},
        {"j", "Y"},
        {"w", "W"},
        {";", ""},
        // finals
        {"a", "AA"},
        {"A", "AA"},
        {"@", "AH"},
        {"@:", "AH"},
        {"@r", "ER"},
        {"o", "AO"},
        {"o-", "AA"},
        {"e", "EY"},
        {"E", "EH"},
        {"i", "IY"},
        {"i.", "IH"},
        {"i[", "IH"},
        {"u", "UW"},
        {"y", "Y UW"},
        {"y&", "Y UW EH"},
        {"y@", "Y UW"},
        {"yE", "Y UW EH"},
        {"yu", "Y UW"},
        {"yi", "Y IY"},
        {"iE", "Y EH"},
        {"iA", "Y AA"},
        {"Au", "AW"},
        {"ou", "OW"},
        {"ei", "EY"},
        {"ai", "AY"},
        {"uei", "W EY"},
        {"uo", "W AO"},
        {"u@", "UH"},
        {"ua", "W AA"},
        {"uai", "W AY"},
        {"iou", "Y OW"},
        {"ong", "AO NG"},
        {"N", "N"},
    };
    return table;
}

// Stress marks in front, and for Mandarin the tone digits behind.
std::string_view bareToken(std::string_view token, PhonemeSource source) {
    while (!token.empty() && (token.front() == '\'' || token.front() == ','))
        token.remove_prefix(1);
    if (source == PhonemeSource::MandarinVoice) {
        while (!token.empty() && token.back() >= '0' && token.back() <= '9') token.remove_suffix(1);
    }
    return token;
}

}  // namespace

std::vector<std::string> modelPhones(const std::vector<std::string>& espeakTokens,
                                     PhonemeSource source) {
    std::vector<std::string> phones;
    PhonemeSource current = source;
    for (const std::string& raw : espeakTokens) {
        if (raw == "(en)") {
            current = PhonemeSource::EnglishVoice;
            continue;
        }
        if (raw.size() > 2 && raw.front() == '(' && raw.back() == ')') {
            current = source;
            continue;
        }
        const Table& table =
            current == PhonemeSource::EnglishVoice ? englishTable() : mandarinTable();
        auto it = table.find(bareToken(raw, current));
        if (it == table.end()) continue;
        std::istringstream split(it->second);
        for (std::string phone; split >> phone;) phones.push_back(phone);
    }
    return phones;
}

}  // namespace orvoca::speech
