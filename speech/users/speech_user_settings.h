// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The settings as one speech user sees them: those of the speech user's scope (the microphone,
// the model folders, the strictness) live in the user's folder, a value the user never set coming
// from the program's settings; every other setting is the program's.

#include <filesystem>
#include <memory>

#include "platform/settings.h"

namespace orvoca::speech {

class SpeechUserSettings final : public Settings {
public:
    SpeechUserSettings(Settings& program, const std::filesystem::path& userFolder);
    ~SpeechUserSettings() override;

protected:
    std::optional<std::string> read(const SettingEntry& entry) const override;
    void write(const SettingEntry& entry, std::string_view value) override;
    void erase(const SettingEntry& entry) override;

private:
    Settings& program_;
    std::unique_ptr<Settings> own_;
};

}  // namespace orvoca::speech
