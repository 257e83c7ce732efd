// SPDX-License-Identifier: GPL-3.0-or-later
#include "reader/voice_display_name.h"

#include "platform/text_to_speech.h"
#include "reader/reader_settings.h"

namespace orvoca {

// Translates voice names in both directions. Two display names lead to the Mandarin voice but only
// one is ever produced from it; other names pass through unchanged.
std::string voiceDisplayName(const std::string& platformName) {
    return platformName == kMandarinVoiceName ? std::string(kMandarinDisplayName) : platformName;
}

std::string platformVoiceName(const std::string& displayName) {
    if (displayName == kMandarinDisplayName || displayName == kDefaultVoiceSetting)
        return std::string(kMandarinVoiceName);
    return displayName;
}

}  // namespace orvoca
