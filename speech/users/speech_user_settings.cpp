// SPDX-License-Identifier: GPL-3.0-or-later
#include "speech/users/speech_user_settings.h"

#include "platform/settings_file.h"

namespace orvoca::speech {
namespace {

// Routes each setting by its scope to the user's own speech.ini or to the program's settings.
// Writing and erasing touch one store alone, while reading a user setting tries the user's file
// first.
bool isUserSetting(const SettingEntry& entry) {
    return entry.scope == SettingScope::SpeechUser;
}

}  // namespace

SpeechUserSettings::SpeechUserSettings(Settings& program, const std::filesystem::path& userFolder)
    : program_(program), own_(openSettingsFile(userFolder / "speech.ini")) {}

SpeechUserSettings::~SpeechUserSettings() = default;

std::optional<std::string> SpeechUserSettings::read(const SettingEntry& entry) const {
    if (isUserSetting(entry)) {
        if (auto value = own_->stored(entry.key)) return value;
    }
    return program_.stored(entry.key);
}

void SpeechUserSettings::write(const SettingEntry& entry, std::string_view value) {
    (isUserSetting(entry) ? *own_ : program_).setValue(entry.key, value);
}

// Erasing a user setting removes just the user's own value, so read then falls back to the
// program's.
void SpeechUserSettings::erase(const SettingEntry& entry) {
    (isUserSetting(entry) ? *own_ : program_).remove(entry.key);
}

}  // namespace orvoca::speech
