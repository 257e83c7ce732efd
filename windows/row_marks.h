// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The mark each row of the scheme list carries when the list is filled.

#include <string>
#include <vector>

#include "platform/recognition_language.h"

namespace orvoca {

enum class RowMark { Plain, Loaded, Startup, New };

// The loaded mark goes to the current scheme; the start-up mark to the start-up scheme of this
// language when it is not also the loaded one.
std::vector<RowMark> initialRowMarks(const std::vector<std::string>& names,
                                     const std::string& currentSchemeName,
                                     const std::string& loadValue, RecognitionLanguage language);

}  // namespace orvoca
