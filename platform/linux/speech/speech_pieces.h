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

enum class Script { Han, Latin };

struct SpeechPiece {
    std::string text;
    Script script = Script::Latin;
};

// Digits, spaces and punctuation go with the run they stand in; a text without Han or Latin
// letters is one Latin run. Empty pieces are never made.
std::vector<SpeechPiece> speechPieces(std::string_view utf8);

// The text from the character (code point) `character` on.
std::string_view fromCharacter(std::string_view utf8, std::size_t character);

}  // namespace orvoca::speech
