// SPDX-License-Identifier: GPL-3.0-or-later
#include "speech/users/speech_users.h"

#include <algorithm>
#include <system_error>

#include "platform/user_data_folder.h"

namespace orvoca::speech {
namespace fs = std::filesystem;

namespace {

// Keeps the users as directories below root_, with no other record of them. Names are UTF-8
// strings that must pass isValidUserName before folderOf makes a path of them; otherwise the path
// is empty. Changes check their preconditions first and answer with a UserChange. The default user
// counts as existing even without a folder, and rename and remove refuse it.
fs::path utf8Path(const std::string& text) {
    return fs::path(std::u8string(text.begin(), text.end()));
}

}  // namespace

bool isValidUserName(const std::string& name) {
    // Two dots are refused anywhere, so "a..b" fails while "a.b" passes.
    if (name.empty() || name.front() == '.' || name.find("..") != std::string::npos) return false;
    return std::none_of(name.begin(), name.end(), [](char c) {
        // Where char is signed, UTF-8 bytes such as 0xE5 would be negative and pass for control
        // characters without this cast.
        const auto byte = static_cast<unsigned char>(c);
        return c == '/' || c == '\\' || byte < 0x20 || byte == 0x7f;
    });
}

SpeechUsers::SpeechUsers(fs::path root) : root_(std::move(root)) {}

fs::path SpeechUsers::standardRoot() {
    return speechUsersFolder();
}

fs::path SpeechUsers::folderOf(const std::string& name) const {
    if (!isValidUserName(name)) return {};
    return root_ / utf8Path(name);
}

bool SpeechUsers::exists(const std::string& name) const {
    if (name == kDefaultSpeechUser) return true;
    std::error_code error;
    const fs::path folder = folderOf(name);
    return !folder.empty() && fs::is_directory(folder, error);
}

std::vector<std::string> SpeechUsers::names() const {
    std::error_code error;
    // Also creates root_ on the way, so the listing below has a folder to read.
    fs::create_directories(folderOf(kDefaultSpeechUser), error);
    std::vector<std::string> others;
    // If the folder cannot be opened, the loop has no entries and the default user alone is
    // returned.
    for (const auto& entry : fs::directory_iterator(root_, error)) {
        const std::u8string raw = entry.path().filename().u8string();
        const std::string name(raw.begin(), raw.end());
        if (name != kDefaultSpeechUser && isValidUserName(name) && entry.is_directory(error))
            others.push_back(name);
    }
    // Sorts by bytes; the default user, left out above, then goes in front.
    std::sort(others.begin(), others.end());
    others.insert(others.begin(), kDefaultSpeechUser);
    return others;
}

UserChange SpeechUsers::create(const std::string& name) {
    if (!isValidUserName(name)) return UserChange::BadName;
    if (exists(name)) return UserChange::Exists;
    std::error_code error;
    fs::create_directories(root_, error);
    // Also false when something other than a folder already has this name, which exists does not
    // count as a user.
    if (!fs::create_directory(folderOf(name), error)) return UserChange::Failed;
    return UserChange::Done;
}

UserChange SpeechUsers::rename(const std::string& from, const std::string& to) {
    if (!isValidUserName(to)) return UserChange::BadName;
    if (from == kDefaultSpeechUser) return UserChange::DefaultUser;
    if (!exists(from)) return UserChange::Missing;
    // Catches renaming a user to its own name or to the default user's as well.
    if (exists(to)) return UserChange::Exists;
    std::error_code error;
    fs::rename(folderOf(from), folderOf(to), error);
    return error ? UserChange::Failed : UserChange::Done;
}

UserChange SpeechUsers::remove(const std::string& name) {
    if (name == kDefaultSpeechUser) return UserChange::DefaultUser;
    // An invalid name has an empty folder path and so ends here, before remove_all could get it.
    if (!exists(name)) return UserChange::Missing;
    std::error_code error;
    fs::remove_all(folderOf(name), error);
    return error ? UserChange::Failed : UserChange::Done;
}

// A stored name can outlive its folder, so it is checked at each call; the setting itself is left
// unchanged.
std::string currentSpeechUser(const Settings& settings, const SpeechUsers& users) {
    const std::string chosen = settings.value(Setting::SpeechUser);
    return users.exists(chosen) ? chosen : kDefaultSpeechUser;
}

std::string userChangeMessage(UserChange change) {
    switch (change) {
        case UserChange::Done:
            return {};
        case UserChange::BadName:
            return "用户名不能为空，也不能包含“/”、“\\”或“..”，不能以“.”开头！";
        case UserChange::Exists:
            return "已经有这个用户了，请换一个名字！";
        case UserChange::Missing:
            return "这个用户已经不存在了！";
        case UserChange::DefaultUser:
            return "默认用户不能删除，也不能改名！";
        case UserChange::Failed:
            return "不能修改用户文件夹，请检查它的权限！";
    }
    return {};
}

}  // namespace orvoca::speech
