// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A text cut into the pieces it is spoken in: a piece is one run of Chinese or of Latin script,
// so each gets a voice that reads it correctly, and it ends at clause punctuation or a length
// limit, so speech starts soon and a rate change restarts close to where it was.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace orvoca::speech {

enum class Script {
    Han,
    Latin,
    None,  // no letters at all: digits, signs, spaces
};

struct SpeechPiece {
    std::string text;
    Script script = Script::None;
};

// Digits, spaces and punctuation go with the run they stand in; a text without Han or Latin
// letters is one piece of no script. Empty pieces are never made.
std::vector<SpeechPiece> speechPieces(std::string_view utf8);

// What espeak-ng selects the voices by: the reader's Mandarin voice (the female variant, shown as
// a woman's voice) and the English voice for Latin runs beside it.
inline constexpr std::string_view kMandarinSelector = "cmn-latn-pinyin+f2";
inline constexpr std::string_view kEnglishSelector = "en-us+f2";

struct VoiceChoice {
    std::string selector;
    bool readsHan = false;  // a Chinese voice: it reads Han runs itself, Latin ones it does not
};

struct VoicedPiece {
    std::string text;
    std::string voice;  // a selector
};

// The pieces of a text with their voices: the chosen voice where it reads the piece's script (or
// the piece has none), else the Mandarin voice for Han and the English voice for Latin.
std::vector<VoicedPiece> voicedPieces(std::string_view utf8, const VoiceChoice& chosen);

// The text from the character (code point) `character` on.
std::string_view fromCharacter(std::string_view utf8, std::size_t character);

}  // namespace orvoca::speech
