// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <filesystem>
#include <memory>

#include "platform/settings.h"

class QSettings;

namespace orvoca {

// Settings in an INI file of the user scope: organisation "Tavro软件系列", application "Orvoca".
// A value reads back as the text that the file holds, also one with commas written by hand.
class QtSettings final : public Settings {
public:
    QtSettings();
    // Settings in this INI file instead (a speech user's own settings).
    explicit QtSettings(const std::filesystem::path& iniFile);
    ~QtSettings() override;

protected:
    std::optional<std::string> read(const SettingEntry& entry) const override;
    void write(const SettingEntry& entry, std::string_view value) override;
    void erase(const SettingEntry& entry) override;

private:
    void save();

    std::unique_ptr<QSettings> settings_;
};

}  // namespace orvoca
