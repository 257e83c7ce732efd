// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The reader's settings: the voice by display name, the volume slider (1 to 100) and the speed
// slider (0 to 20, the rate being the position - 10).

#include <string>
#include <string_view>

#include "platform/settings.h"

namespace orvoca {

inline constexpr std::string_view kDefaultVoiceSetting =
    settingEntry(Setting::ReaderVoice).defaultValue;
inline constexpr int kMinimumSpeed = 0;
inline constexpr int kMaximumSpeed = 20;
inline constexpr int kNormalSpeed = 10;

std::string storedVoice(const Settings& settings);
// A missing or unreadable number is the default; one out of range is brought inside it.
int storedVolume(const Settings& settings);
int storedSpeed(const Settings& settings);
inline int rateOfSpeed(int speed) {
    return speed - kNormalSpeed;
}

}  // namespace orvoca
