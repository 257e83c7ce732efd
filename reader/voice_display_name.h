// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Voices are shown and stored under display names: the Mandarin voice as "普通话（女声）", the
// voices of common languages under their Chinese names, every other voice under its platform
// name. The old default setting "微软简体中文语音库" names the Mandarin voice too, so a Chinese
// user hears Chinese from the first start; a platform name stored by an earlier version still
// finds its voice.

#include <string>
#include <string_view>
#include <vector>

namespace orvoca {

inline constexpr std::string_view kMandarinDisplayName = "普通话（女声）";

std::string voiceDisplayName(const std::string& platformName);
std::string platformVoiceName(const std::string& displayName);

// The display names of the platform's voices in the order of the voice list: the Mandarin voice
// first, then the rest as a Chinese reader sorts them (Chinese names in pinyin order, then the
// others alphabetically).
std::vector<std::string> voiceMenu(const std::vector<std::string>& platformNames);

}  // namespace orvoca
