// SPDX-License-Identifier: GPL-3.0-or-later
#include "reader/reader_settings.h"

#include <algorithm>
#include <charconv>
#include <optional>

#include "platform/text_to_speech.h"

namespace orvoca {
namespace {

// Reads the reader's choices from the settings and brings the numbers into range. A text counts as
// a number only when from_chars uses up all of it, so "80" is accepted while "80%", " 80" and an
// empty text are not.
std::optional<int> number(std::string_view text) {
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc{} || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// A stored volume of "150" becomes 100, and "loud" gives the default from the settings table; the
// low limit stands in if that default is no number either.
int storedNumber(const Settings& settings, Setting key, int low, int high) {
    const int fallback = number(settingEntry(key).defaultValue).value_or(low);
    return std::clamp(number(settings.value(key)).value_or(fallback), low, high);
}

}  // namespace

std::string storedVoice(const Settings& settings) {
    return settings.value(Setting::ReaderVoice);
}

int storedVolume(const Settings& settings) {
    return storedNumber(settings, Setting::ReaderVolume, kMinimumVolume, kMaximumVolume);
}

int storedSpeed(const Settings& settings) {
    return storedNumber(settings, Setting::ReaderSpeed, kMinimumSpeed, kMaximumSpeed);
}

}  // namespace orvoca
