// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Voices are shown and stored under display names: the Mandarin voice as "普通话（女声）", every
// other voice under its platform name. The old default setting "微软简体中文语音库" names the
// Mandarin voice too, so a Chinese user hears Chinese from the first start.

#include <string>
#include <string_view>

namespace orvoca {

inline constexpr std::string_view kMandarinDisplayName = "普通话（女声）";

std::string voiceDisplayName(const std::string& platformName);
std::string platformVoiceName(const std::string& displayName);

}  // namespace orvoca
