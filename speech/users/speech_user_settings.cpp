// SPDX-License-Identifier: GPL-3.0-or-later
#include "speech/users/speech_user_settings.h"

#include <algorithm>

#include "platform/settings_file.h"

namespace orvoca::speech {
namespace {

// The base class asks by stored name; every name it asks for is one of the table's.
Setting keyNamed(std::string_view name) {
    const auto* entry = std::find_if(std::begin(kSettingTable), std::end(kSettingTable),
                                     [name](const SettingEntry& e) { return e.name == name; });
    return entry->key;
}

bool isUserSetting(Setting key) {
    return key == Setting::Microphone || key == Setting::EnglishModel ||
           key == Setting::MandarinModel || key == Setting::Strictness;
}

}  // namespace

SpeechUserSettings::SpeechUserSettings(Settings& program, const std::filesystem::path& userFolder)
    : program_(program), own_(openSettingsFile(userFolder / "speech.ini")) {}

SpeechUserSettings::~SpeechUserSettings() = default;

std::optional<std::string> SpeechUserSettings::read(std::string_view name) const {
    const Setting key = keyNamed(name);
    if (isUserSetting(key)) {
        if (auto value = own_->stored(key)) return value;
    }
    return program_.stored(key);
}

void SpeechUserSettings::write(std::string_view name, std::string_view value) {
    const Setting key = keyNamed(name);
    if (isUserSetting(key)) {
        own_->setValue(key, value);
    } else {
        program_.setValue(key, value);
    }
}

void SpeechUserSettings::erase(std::string_view name) {
    const Setting key = keyNamed(name);
    if (isUserSetting(key)) {
        own_->remove(key);
    } else {
        program_.remove(key);
    }
}

}  // namespace orvoca::speech
