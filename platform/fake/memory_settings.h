// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <map>
#include <string>

#include "platform/settings.h"

namespace orvoca {

// Keeps settings as text in a map, so they last only as long as the object.
class MemorySettings final : public Settings {
protected:
    std::optional<std::string> read(std::string_view name) const override {
        auto it = values_.find(name);
        if (it == values_.end()) return std::nullopt;
        return it->second;
    }
    void write(std::string_view name, std::string_view value) override {
        values_[std::string(name)] = std::string(value);
    }
    void erase(std::string_view name) override {
        // Erasing a name that is not stored does nothing.
        if (auto it = values_.find(name); it != values_.end()) values_.erase(it);
    }

private:
    // std::less<> lets find() take a string_view without building a std::string first.
    std::map<std::string, std::string, std::less<>> values_;
};

}  // namespace orvoca
