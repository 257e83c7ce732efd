// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The speech users of this login: one folder each, holding the user's speech settings and
// training results. A default user always exists.

#include <filesystem>
#include <string>
#include <vector>

#include "platform/settings.h"

namespace orvoca::speech {

inline const std::string kDefaultSpeechUser(settingEntry(Setting::SpeechUser).defaultValue);

enum class UserChange { Done, BadName, Exists, Missing, DefaultUser, Failed };

class SpeechUsers {
public:
    // Users below `root`, one folder per user.
    explicit SpeechUsers(std::filesystem::path root);
    // $XDG_DATA_HOME/Orvoca/speech-users (~/.local/share without it).
    static std::filesystem::path standardRoot();

    // The default user first, then the others in name order. Makes the default one when missing.
    std::vector<std::string> names() const;
    UserChange create(const std::string& name);
    // The default user keeps its name and cannot be deleted.
    UserChange rename(const std::string& from, const std::string& to);
    UserChange remove(const std::string& name);
    // The folder of a user, which may not exist yet for the default one; empty when the name is
    // no user name.
    std::filesystem::path folderOf(const std::string& name) const;
    bool exists(const std::string& name) const;

private:
    std::filesystem::path root_;
};

// A user name is a file name: not empty, no path separator, no "..", no control character and
// no leading dot.
bool isValidUserName(const std::string& name);

// The user the settings choose when that user exists; otherwise the default user.
std::string currentSpeechUser(const Settings& settings, const SpeechUsers& users);

// What a failed change tells the user; empty for Done.
std::string userChangeMessage(UserChange change);

}  // namespace orvoca::speech
