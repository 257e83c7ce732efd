// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Program settings: named text values, read with a default and written at once.

#include <string>
#include <string_view>

namespace orvoca {

// Yes and no as the settings store them.
inline constexpr std::string_view kYes = "真";
inline constexpr std::string_view kNo = "假";

class Settings {
public:
    virtual ~Settings() = default;
    virtual std::string value(std::string_view name, std::string_view defaultValue) const = 0;
    virtual void setValue(std::string_view name, std::string_view value) = 0;
    virtual void remove(std::string_view name) = 0;
};

}  // namespace orvoca
