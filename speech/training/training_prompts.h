// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What voice training asks the user to read: the phrases the user will command with first, then
// sentences that cover the remaining sounds of the language.

#include <string>
#include <vector>

#include "platform/recognition_language.h"

namespace orvoca::speech {

inline constexpr size_t kTrainingPromptCount = 20;

// Up to kTrainingPromptCount prompts: the phrases of the language from `phrases` (in order, each
// once, at most half of the prompts), then fillers of the language.
std::vector<std::string> trainingPrompts(const std::vector<std::string>& phrases,
                                         RecognitionLanguage language);

// The fillers of a language, in the order they are used.
const std::vector<std::string>& fillerSentences(RecognitionLanguage language);

}  // namespace orvoca::speech
