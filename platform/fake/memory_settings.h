// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <map>
#include <string>

#include "platform/settings.h"

namespace orvoca {

class MemorySettings final : public Settings {
public:
    std::string value(std::string_view name, std::string_view defaultValue) const override {
        auto it = values_.find(std::string(name));
        return it == values_.end() ? std::string(defaultValue) : it->second;
    }
    void setValue(std::string_view name, std::string_view value) override {
        values_[std::string(name)] = std::string(value);
    }
    void remove(std::string_view name) override { values_.erase(std::string(name)); }
    bool contains(std::string_view name) const { return values_.count(std::string(name)) > 0; }

private:
    std::map<std::string, std::string, std::less<>> values_;
};

}  // namespace orvoca
