// SPDX-License-Identifier: GPL-3.0-or-later
#include "speech/users/speech_user_folders.h"

#include "speech/users/speech_user_settings.h"

namespace orvoca::speech {

// Passes user management on to SpeechUsers and turns each UserChange into a message, empty on
// success. The SpeechUser setting follows a rename or removal of the current user only after the
// folder change has succeeded, so a failed change leaves the choice alone.
SpeechUserFolders::SpeechUserFolders(Settings& settings, std::filesystem::path root)
    : settings_(settings), users_(std::move(root)) {}

std::vector<std::string> SpeechUserFolders::names() const {
    return users_.names();
}

std::string SpeechUserFolders::defaultUser() const {
    return kDefaultSpeechUser;
}

std::string SpeechUserFolders::current() const {
    return currentSpeechUser(settings_, users_);
}

// Stores the name unchecked; if no such user exists, current falls back to the default user.
void SpeechUserFolders::choose(const std::string& name) {
    settings_.setValue(Setting::SpeechUser, name);
}

std::string SpeechUserFolders::create(const std::string& name) {
    return userChangeMessage(users_.create(name));
}

std::string SpeechUserFolders::rename(const std::string& from, const std::string& to) {
    // Must be asked before the rename: afterwards the old name has no folder and current would
    // answer with the default user.
    const bool wasCurrent = current() == from;
    const UserChange change = users_.rename(from, to);
    if (change == UserChange::Done && wasCurrent) settings_.setValue(Setting::SpeechUser, to);
    return userChangeMessage(change);
}

std::string SpeechUserFolders::remove(const std::string& name) {
    const bool wasCurrent = current() == name;
    const UserChange change = users_.remove(name);
    if (change == UserChange::Done && wasCurrent) settings_.remove(Setting::SpeechUser);
    return userChangeMessage(change);
}

// The result refers to settings_, so it must not outlive the program's settings.
std::unique_ptr<Settings> SpeechUserFolders::settingsOf(const std::string& name,
                                                        std::string& problem) {
    if (!users_.exists(name)) {
        problem = userChangeMessage(UserChange::Missing);
        return nullptr;
    }
    return std::make_unique<SpeechUserSettings>(settings_, users_.folderOf(name));
}

}  // namespace orvoca::speech
