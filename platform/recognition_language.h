// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

namespace orvoca {

// The language the recognizer listens for; its number's decimal text names the scheme folder.
enum class RecognitionLanguage { Chinese = 0, English = 1 };

// "0" for Chinese, "1" for English.
inline std::string languageCode(RecognitionLanguage language) {
    return language == RecognitionLanguage::Chinese ? "0" : "1";
}

}  // namespace orvoca
