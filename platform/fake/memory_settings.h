// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <map>
#include <string>

#include "platform/settings.h"

namespace orvoca {

// Keeps settings in a map under the entry's name, for the life of the object; a name without a
// value reads as nullopt, which stays distinct from a stored empty string.
class MemorySettings final : public Settings {
protected:
    std::optional<std::string> read(const SettingEntry& entry) const override {
        auto it = values_.find(entry.name);
        if (it == values_.end()) return std::nullopt;
        return it->second;
    }
    void write(const SettingEntry& entry, std::string_view value) override {
        values_[std::string(entry.name)] = std::string(value);
    }
    void erase(const SettingEntry& entry) override {
        if (auto it = values_.find(entry.name); it != values_.end()) values_.erase(it);
    }

private:
    // The transparent comparator lets find() compare entry.name without first building a
    // std::string.
    std::map<std::string, std::string, std::less<>> values_;
};

}  // namespace orvoca
