// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Which voice texts a scheme takes: the language check, the field width and a phrase the
// recognizer can listen for.

#include <string>
#include <string_view>

namespace orvoca {

enum class VoiceTextProblem {
    None,
    Empty,
    WrongLanguage,  // Chinese scheme: not all double-byte; English: not all ASCII or full-width
                    // ASCII
    TooWide,        // wider than the voice text field
    Unsayable,      // no letter, digit or Chinese character: nothing a recognizer could hear
};

// Language code "0" checks for Chinese, every other code for English.
VoiceTextProblem checkVoiceText(std::string_view voiceText, std::string_view languageCode);

// The message that refuses the text; empty for VoiceTextProblem::None.
// The note beside the voice text box: the limit in the scheme's own characters.
std::string voiceTextWidthHint(std::string_view languageCode);
std::string voiceTextMessage(VoiceTextProblem problem, std::string_view languageCode);

}  // namespace orvoca
