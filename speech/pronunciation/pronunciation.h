// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Pronunciations of command phrases as phone strings of the acoustic model.

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace orvoca::speech {

// The dictionary of the acoustic model: the phones of a word, or nothing when it lacks the word.
using DictionaryLookup = std::function<std::optional<std::string>(const std::string& word)>;

// The words an English phrase is said with: lower case, punctuation dropped, letters and digits
// apart ("F5" -> "f", "five"), numbers below 100 as words, longer ones digit by digit.
std::vector<std::string> spokenEnglishWords(const std::string& phrase);

// True when the phrase holds a character outside ASCII (it is then read as Mandarin).
bool isChinesePhrase(const std::string& phrase);

// The phones of a whole phrase, space-separated, for a decoder whose dictionary is `dictionary`.
// English model: English words from the dictionary, missing ones and every Chinese phrase
// through espeak-ng mapped onto the English phones. Mandarin model (`mandarinModel`): the
// longest dictionary words first, then single characters, then espeak-ng's reading mapped onto
// the model's phones. Nothing when the phrase cannot be pronounced.
std::optional<std::string> phrasePhones(const std::string& phrase,
                                        const DictionaryLookup& dictionary, bool mandarinModel);

// `phrasePhones` first, then other readings the phrase is said with: for a Chinese phrase on
// the English model, espeak-ng's own reading where it has a syllable too many. Empty when the
// phrase cannot be pronounced.
std::vector<std::string> phrasePronunciations(const std::string& phrase,
                                              const DictionaryLookup& dictionary,
                                              bool mandarinModel);

}  // namespace orvoca::speech
