// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The reader's settings: the voice by display name, the volume slider and the speed slider (the
// rate being the position - 10); their ranges are the setting table's.

#include <string_view>

#include "platform/settings.h"
#include "platform/text_to_speech.h"

namespace orvoca {

inline constexpr std::string_view kDefaultVoiceSetting =
    settingEntry(Setting::ReaderVoice).defaultValue;
inline constexpr int kMinimumSpeed = settingEntry(Setting::ReaderSpeed).low;
inline constexpr int kMaximumSpeed = settingEntry(Setting::ReaderSpeed).high;
inline constexpr int kNormalSpeed = 10;
static_assert(settingEntry(Setting::ReaderVolume).low == kMinimumVolume &&
              settingEntry(Setting::ReaderVolume).high == kMaximumVolume);
static_assert(kMinimumSpeed - kNormalSpeed == kMinimumRate &&
              kMaximumSpeed - kNormalSpeed == kMaximumRate);

inline int rateOfSpeed(int speed) {
    return speed - kNormalSpeed;
}

}  // namespace orvoca
