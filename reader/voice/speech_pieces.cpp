// SPDX-License-Identifier: GPL-3.0-or-later
#include "reader/voice/speech_pieces.h"

#include <algorithm>
#include <optional>

namespace orvoca::speech {
namespace {

// Long enough for a natural sentence, short enough that the first one is synthesised at once.
constexpr std::size_t kMaximumPieceBytes = 240;

// Goes by the lead byte alone and does not check the bytes after it: 0xE4 gives 3, whatever
// follows.
std::size_t sequenceLength(unsigned char lead) {
    if (lead < 0x80) return 1;
    if (lead >= 0xF0) return 4;
    if (lead >= 0xE0) return 3;
    if (lead >= 0xC0) return 2;
    return 1;  // a stray continuation byte stands alone
}

// The character (one UTF-8 sequence, or one stray byte) that starts at `at`.
std::string_view characterAt(std::string_view text, std::size_t at) {
    // The minimum keeps a sequence cut off by the end of the text inside it. `at` must lie before
    // the end, since text[at] is read first.
    return text.substr(
        at, std::min(sequenceLength(static_cast<unsigned char>(text[at])), text.size() - at));
}

char32_t codePoint(std::string_view character) {
    const auto lead = static_cast<unsigned char>(character[0]);
    if (character.size() == 1) return lead;
    // The mask strips the length bits from the lead byte: 0x1F for two bytes, 0x0F for three, 0x07
    // for four. For “中” (E4 B8 AD) the lead leaves 4, and the loop adds 0x38 and 0x2D, six bits
    // each, to make 0x4E2D.
    char32_t value = lead & (0x7F >> character.size());
    for (std::size_t i = 1; i < character.size(); ++i)
        value = (value << 6) | (static_cast<unsigned char>(character[i]) & 0x3F);
    return value;
}

// No value means the character does not decide a script, so digits, spaces and punctuation never
// cause a cut by script.
std::optional<Script> scriptOf(char32_t c) {
    if ((c >= 0x3400 && c <= 0x4DBF) || (c >= 0x4E00 && c <= 0x9FFF) ||
        (c >= 0xF900 && c <= 0xFAFF) || (c >= 0x20000 && c <= 0x3FFFF)) {
        return Script::Han;
    }
    // 0xD7 and 0xF7 are the signs × and ÷, which sit among the accented letters.
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
        (c >= 0xC0 && c <= 0x24F && c != 0xD7 && c != 0xF7)) {
        return Script::Latin;
    }
    return std::nullopt;
}

bool endsClause(char32_t c) {
    switch (c) {
        case U'。':
        case U'！':
        case U'？':
        case U'；':
        case U'，':
        case U'、':
        case U'：':
        case U'.':
        case U'!':
        case U'?':
        case U';':
        case U',':
        case U':':
        case U'\n':
            return true;
        default:
            return false;
    }
}

bool hasLetter(std::string_view text) {
    for (std::size_t at = 0; at < text.size();) {
        const std::string_view character = characterAt(text, at);
        if (scriptOf(codePoint(character))) return true;
        at += character.size();
    }
    return false;
}

}  // namespace

// Works in two passes: the first cuts at script changes, clause ends and the length limit, the
// second joins pieces without letters to a neighbour. “用Qt 写” becomes “用”, “Qt ” and “写”.
std::vector<SpeechPiece> speechPieces(std::string_view utf8) {
    std::vector<SpeechPiece> pieces;
    SpeechPiece current;
    bool scriptKnown = false;
    auto finish = [&] {
        if (!current.text.empty()) pieces.push_back(current);
        current.text.clear();
        scriptKnown = false;
    };
    for (std::size_t at = 0; at < utf8.size();) {
        const std::string_view character = characterAt(utf8, at);
        at += character.size();
        const char32_t c = codePoint(character);
        if (const auto script = scriptOf(c)) {
            // Until a letter has set the script there is nothing to differ from, so digits at the
            // start of a piece go with the first letter after them.
            if (scriptKnown && *script != current.script) {
                // Punctuation and spaces before the change stay with the run they end.
                finish();
            }
            current.script = *script;
            scriptKnown = true;
        }
        current.text += character;
        // Tested after a whole character is added, so no sequence is split; a piece can pass the
        // limit by up to three bytes here.
        if (endsClause(c) || current.text.size() >= kMaximumPieceBytes) {
            const Script script = current.script;
            finish();
            current.script = script;
        }
    }
    finish();
    // Pieces that hold no letter at all join the piece before them (or after, at the start).
    std::vector<SpeechPiece> joined;
    // Holds letterless pieces until the first one with a letter. In “3.5元” the full stop cuts off
    // “3.”, which waits here and is put back before “5元”.
    std::string leading;
    for (auto& piece : pieces) {
        if (!hasLetter(piece.text)) {
            if (joined.empty()) {
                leading += piece.text;
            } else {
                // The joined text is not measured again, so a long row of digits can take a piece
                // beyond the length limit.
                joined.back().text += piece.text;
            }
            continue;
        }
        piece.text.insert(0, leading);
        leading.clear();
        joined.push_back(std::move(piece));
    }
    // Reached with text only when no piece had a letter; an empty input gives no pieces at all.
    if (!leading.empty()) joined.push_back({std::move(leading), Script::None});
    return joined;
}

std::vector<VoicedPiece> voicedPieces(std::string_view utf8, const VoiceChoice& chosen) {
    std::vector<VoicedPiece> voiced;
    for (auto& piece : speechPieces(utf8)) {
        const bool han = piece.script == Script::Han;
        // With a chosen voice that reads Han, Han pieces keep it and Latin ones get the English
        // voice. With another voice, Latin pieces keep it and Han ones get the Mandarin voice.
        std::string voice = piece.script == Script::None || han == chosen.readsHan ? chosen.selector
                            : han ? std::string(kMandarinSelector)
                                  : std::string(kEnglishSelector);
        voiced.push_back({std::move(piece.text), std::move(voice)});
    }
    return voiced;
}

// Steps by the same characters as the cutting above, so a stray byte counts as one. A count past
// the end gives an empty view. The result points into `utf8` and must not outlive it.
std::string_view fromCharacter(std::string_view utf8, std::size_t character) {
    std::size_t at = 0;
    for (; at < utf8.size() && character > 0; --character) at += characterAt(utf8, at).size();
    return utf8.substr(at);
}

}  // namespace orvoca::speech
