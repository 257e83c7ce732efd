// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// espeak-ng phoneme mnemonics mapped onto the phone set of the English acoustic model.

#include <string>
#include <vector>

namespace orvoca::speech {

enum class PhonemeSource { EnglishVoice, MandarinVoice };

// Phones of the acoustic model for a sequence of espeak-ng phoneme tokens (stress marks, tone
// digits and word breaks included, as espeak_TextToPhonemes gives them). A token inside a
// "(en)" ... "(cmn)" language switch uses the table of that language; unknown tokens are dropped.
std::vector<std::string> modelPhones(const std::vector<std::string>& espeakTokens,
                                     PhonemeSource source);

}  // namespace orvoca::speech
