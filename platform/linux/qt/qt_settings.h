// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <memory>

#include "platform/settings.h"

class QSettings;

namespace orvoca {

// Settings in an INI file of the user scope: organisation "Tavro软件系列", application "Orvoca".
class QtSettings final : public Settings {
public:
    QtSettings();
    ~QtSettings() override;
    std::string value(std::string_view name, std::string_view defaultValue) const override;
    void setValue(std::string_view name, std::string_view value) override;
    void remove(std::string_view name) override;

private:
    std::unique_ptr<QSettings> settings_;
};

}  // namespace orvoca
