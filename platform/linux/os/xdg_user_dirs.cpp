// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/linux/os/xdg_user_dirs.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>

namespace orvoca {
namespace {

// Works out the user's folders, with homeFolder() as the base of the fallbacks. configHome() uses
// a folder below it when the environment names none, and xdgUserDir() searches user-dirs.dirs in
// configHome(), with parseLine() putting the home folder in place of $HOME. Environment values
// count only when they begin with a slash; otherwise the next source is tried.
std::filesystem::path utf8(std::string_view text) {
    return std::filesystem::path(std::u8string(text.begin(), text.end()));
}

std::filesystem::path absoluteFromEnvironment(const char* name) {
    const char* value = std::getenv(name);
    if (value == nullptr || *value != '/') return {};
    return value;
}

// The value of one line `XDG_<name>_DIR="$HOME/…"` or `…="/…"`; empty when it is not that line.
std::filesystem::path parseLine(std::string_view line, std::string_view key) {
    while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) line.remove_prefix(1);
    if (line.substr(0, key.size()) != key) return {};
    line.remove_prefix(key.size());
    // Nothing may stand between the key and the opening quote, so a longer name that begins with
    // the key does not match.
    if (line.substr(0, 2) != "=\"") return {};
    line.remove_prefix(2);
    std::string value;
    bool closed = false;
    for (std::size_t i = 0; i < line.size() && !closed; ++i) {
        if (line[i] == '"') {
            closed = true;
        } else {
            if (line[i] == '\\' && i + 1 < line.size()) ++i;  // escaped quote or backslash
            value += line[i];
        }
    }
    if (!closed) return {};
    constexpr std::string_view kHome = "$HOME";
    if (std::string_view(value).substr(0, kHome.size()) == kHome) {
        // Leading slashes must go, because joining an absolute path would discard the home folder:
        // "$HOME//Desktop" leaves "Desktop".
        std::string rest = value.substr(kHome.size());
        while (!rest.empty() && rest.front() == '/') rest.erase(0, 1);
        return rest.empty() ? homeFolder() : homeFolder() / utf8(rest);
    }
    if (!value.empty() && value.front() == '/') return utf8(value);
    // A relative value is treated like a line that does not match.
    return {};
}

}  // namespace

std::filesystem::path homeFolder() {
    if (auto home = absoluteFromEnvironment("HOME"); !home.empty()) return home;
    if (const passwd* entry = getpwuid(getuid()); entry != nullptr && entry->pw_dir != nullptr) {
        return entry->pw_dir;
    }
    // A last resort, when neither HOME nor the account entry gives a folder.
    return "/";
}

std::filesystem::path configHome() {
    if (auto config = absoluteFromEnvironment("XDG_CONFIG_HOME"); !config.empty()) return config;
    return homeFolder() / ".config";
}

std::filesystem::path xdgUserDir(std::string_view name, std::string_view fallback) {
    const std::string key = "XDG_" + std::string(name) + "_DIR";
    std::filesystem::path found;
    // If the file cannot be opened, the loop ends at once and the fallback is used.
    std::ifstream in(configHome() / "user-dirs.dirs");
    for (std::string line; std::getline(in, line);) {
        if (auto value = parseLine(line, key); !value.empty()) found = value;  // the last one wins
    }
    return found.empty() ? homeFolder() / utf8(fallback) : found;
}

std::filesystem::path programSettingsFile() {
    return configHome() / utf8("Tavro软件系列") / "Orvoca.ini";
}

}  // namespace orvoca
