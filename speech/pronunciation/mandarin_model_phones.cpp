// SPDX-License-Identifier: GPL-3.0-or-later
#include "speech/pronunciation/mandarin_model_phones.h"

#include <map>
#include <set>
#include <string_view>

namespace orvoca::speech {
namespace {

using Table = std::map<std::string, std::string, std::less<>>;

// espeak-ng's initials -> pinyin initials.
const Table kInitials = {
    {"p", "b"},    {"ph", "p"},  {"m", "m"},    {"f", "f"},     {"t", "d"},   {"th", "t"},
    {"n", "n"},    {"l", "l"},   {"k", "g"},    {"kh", "k"},    {"X", "h"},   {"tS;", "j"},
    {"tS;h", "q"}, {"S;", "x"},  {"ts.", "zh"}, {"ts.h", "ch"}, {"s.", "sh"}, {"z.", "r"},
    {"ts", "z"},   {"tsh", "c"}, {"s", "s"},
};

// espeak-ng's vowels (stress mark and tone taken off) -> the pinyin final they start.
const Table kVowels = {
    {"A", "a"},    {"a", "a"},     {"i", "i"},   {"i.", "i"},  {"i[", "i"},    {"u", "u"},
    {"y", "ü"},    {"ai", "ai"},   {"ou", "ou"}, {"o-", "e"},  {"@", "e"},     {"@r", "er"},
    {"yE", "üe"},  {"y&", "üa"},   {"y@", "ü"},  {"yu", "io"}, {"ei", "ei"},   {"uei", "ui"},
    {"iou", "iu"}, {"uo", "uo"},   {"o", "o"},   {"io", "io"}, {"N-", "e"},    {"iE", "ie"},
    {"iA", "ia"},  {"uai", "uai"}, {"Au", "ao"}, {"u@", "ue"}, {"ong", "ong"}, {"ua", "ua"},
};

// Finals as espeak-ng's pieces join them -> as pinyin spells them.
const Table kJoinedFinals = {
    {"ien", "ian"},
    {"uen", "un"},
    {"ieng", "ing"},
    {"üng", "iong"},
};

// Both ends must be stripped because the tables are keyed without marks: "'i.51" becomes "i.". A
// token made up of digits comes out empty, which no table holds.
std::string bare(std::string_view token) {
    while (!token.empty() && (token.front() == '\'' || token.front() == ','))
        token.remove_prefix(1);
    while (!token.empty() && token.back() >= '0' && token.back() <= '9') token.remove_suffix(1);
    return std::string(token);
}

// The finals of the models after an initial ("ux" is ü; "ib" and "if" are the vowels of
// zhi/chi/shi/ri and zi/ci/si).
const std::set<std::string, std::less<>> kModelFinals = {
    "a",  "o",   "e",  "ai",  "ei", "ao",   "ou",  "an",   "en",  "ang",  "eng", "ong",  "er",
    "i",  "u",   "ux", "ia",  "ie", "iao",  "iu",  "ian",  "in",  "iang", "ing", "iong", "ua",
    "uo", "uai", "ui", "uan", "un", "uang", "uxe", "uxan", "uxn", "ib",   "if",
};

// ü takes more than one byte in UTF-8, so the tail is cut at the size of u and not one character
// on: "üan" becomes "uxan".
std::string umlautAsModel(std::string final) {
    const std::string u = "ü";
    const auto at = final.find(u);
    if (at == std::string::npos) return final;
    return final.substr(0, at) + "ux" + final.substr(at + u.size());
}

}  // namespace

// Collects one syllable at a time in initial, medial and final. A boundary, or a vowel or initial
// arriving once the final is filled, makes finish() join and store them. A syllable with no
// initial stays a bare final, such as "üe" or "ian", which is the form mandarinSyllablePhones
// takes.
std::optional<std::vector<std::string>> pinyinSyllables(const std::vector<std::string>& tokens) {
    std::vector<std::string> syllables;
    std::string initial, medial, final;
    bool started = false;
    auto finish = [&]() -> bool {
        if (!started) return true;
        // An initial or glide that got no vowel fails the whole reading.
        if (final.empty()) return false;
        std::string whole = medial + final;
        // Some vowels already hold the glide: w then "uo" would otherwise give "uuo", and j then
        // "iE" would give "iie".
        if (medial == "u" && final.rfind("u", 0) == 0) whole = final;
        if (medial == "i" && final.rfind("i", 0) == 0) whole = final;
        if (auto joined = kJoinedFinals.find(whole); joined != kJoinedFinals.end())
            whole = joined->second;
        // After j, q and x espeak-ng's u and ü with -ng are the final iong.
        if ((initial == "j" || initial == "q" || initial == "x") && whole == "ung") whole = "iong";
        syllables.push_back(initial + whole);
        initial.clear();
        medial.clear();
        final.clear();
        started = false;
        return true;
    };
    for (const std::string& raw : tokens) {
        if (raw == "_|" || raw == "_" || raw == "||") {
            if (!finish()) return std::nullopt;
            continue;
        }
        // Tested on the raw token, since bare() takes the mark off. A vowel without this mark
        // matches no later branch and ends the reading.
        const bool vowel = !raw.empty() && raw.front() == '\'';
        const std::string token = bare(raw);
        if (vowel) {
            auto it = kVowels.find(token);
            if (it == kVowels.end()) return std::nullopt;
            if (!final.empty() && !finish()) return std::nullopt;
            final = it->second;
            started = true;
        } else if (!final.empty() && (token == "n" || token == "N")) {
            final += token == "n" ? "n" : "ng";
        } else if (token == "j" || token == "w" || token == ";") {
            // j and w are the glides i and u; ";" marks ü, which its vowel already holds.
            static const Table glides = {{"j", "i"}, {"w", "u"}, {";", ""}};
            // The branch admits just these three keys, so the lookup succeeds; a further glide has
            // to be added in both places.
            medial = glides.find(token)->second;
            started = true;
        } else if (auto it = kInitials.find(token); it != kInitials.end()) {
            if (!final.empty() && !finish()) return std::nullopt;
            initial = it->second;
            started = true;
        } else {
            return std::nullopt;
        }
    }
    // The last syllable may have no boundary token after it.
    if (!finish()) return std::nullopt;
    return syllables;
}

std::optional<std::string> mandarinSyllablePhones(const std::string& pinyin) {
    // Two-letter initials come first, otherwise "zhi" would match z and leave "hi".
    static const std::vector<std::string> initials = {"zh", "ch", "sh", "b", "p", "m", "f",
                                                      "d",  "t",  "n",  "l", "g", "k", "h",
                                                      "j",  "q",  "x",  "r", "z", "c", "s"};
    for (const std::string& initial : initials) {
        // An initial alone is no syllable: "sh" is skipped here, then matches s with the rest "h",
        // which the final check turns down.
        if (pinyin.rfind(initial, 0) != 0 || pinyin.size() == initial.size()) continue;
        std::string final = umlautAsModel(pinyin.substr(initial.size()));
        if (final == "i" &&
            (initial == "zh" || initial == "ch" || initial == "sh" || initial == "r"))
            final = "ib";
        if (final == "i" && (initial == "z" || initial == "c" || initial == "s")) final = "if";
        // ü is written u after j, q and x.
        if ((initial == "j" || initial == "q" || initial == "x") && final.rfind("u", 0) == 0 &&
            final.rfind("ux", 0) != 0)
            final = "ux" + final.substr(1);
        // "üe" followed by n is spelled "üen", so "jüen" arrives here as "uxen".
        if (final == "uxen") final = "uxn";
        // The final is checked on its own, not whether it can follow this initial.
        if (!kModelFinals.count(final)) return std::nullopt;
        return initial + " " + final;
    }
    // No initial: the models spell the glides y and w, ü with "uxs", and a, o, e with a mark.
    const std::string final = umlautAsModel(pinyin);
    // Must be tested before the plain u branch, which "ux" would match too.
    if (final.rfind("ux", 0) == 0) {
        static const Table rest = {{"ux", "ux"}, {"uxe", "uxe"}, {"uxan", "an"}, {"uxn", "en"}};
        auto it = rest.find(final);
        if (it == rest.end()) return std::nullopt;
        return "uxs " + it->second;
    }
    if (final.rfind("i", 0) == 0) {
        std::string rest = final.substr(1);
        // y replaces the i of "ian" (y an), but "i", "in" and "ing" stay whole: "in" gives "y in".
        if (rest.empty() || rest == "n" || rest == "ng") rest = final;
        // "iu" is short for i and "ou". Left as "u" it would pass the check below, as that is a
        // model final too, and give "y u".
        if (rest == "u") rest = "ou";
        if (rest == "ong" || rest == "on") rest = "ong";
        if (!kModelFinals.count(rest)) return std::nullopt;
        return "y " + rest;
    }
    if (final.rfind("u", 0) == 0) {
        std::string rest = final.substr(1);
        if (rest.empty()) rest = "u";
        // "ui" and "un" are short spellings as well: they give "w ei" and "w en". An unchanged "i"
        // would pass the check as a wrong final.
        if (rest == "i") rest = "ei";
        if (rest == "n") rest = "en";
        if (!kModelFinals.count(rest)) return std::nullopt;
        return "w " + rest;
    }
    if (!kModelFinals.count(final) || final.empty()) return std::nullopt;
    // Model finals starting with i or u have returned above, so what is left starts with a, o or
    // e: "ang" gives "as ang", "er" gives "es er".
    const char mark = final[0] == 'a' ? 'a' : final[0] == 'o' ? 'o' : 'e';
    return std::string(1, mark) + "s " + final;
}

}  // namespace orvoca::speech
