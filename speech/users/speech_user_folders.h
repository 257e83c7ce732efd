// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The speech users of this login as the 用户管理 window sees them: their folders, with the
// program's setting that names the current one kept in step.

#include "platform/settings.h"
#include "platform/speech_user_list.h"
#include "speech/users/speech_users.h"

namespace orvoca::speech {

class SpeechUserFolders final : public SpeechUserList {
public:
    SpeechUserFolders(Settings& settings, std::filesystem::path root);

    std::vector<std::string> names() const override;
    std::string defaultUser() const override;
    std::string current() const override;
    void choose(const std::string& name) override;
    std::string create(const std::string& name) override;
    std::string rename(const std::string& from, const std::string& to) override;
    std::string remove(const std::string& name) override;
    std::unique_ptr<Settings> settingsOf(const std::string& name, std::string& problem) override;

private:
    Settings& settings_;
    SpeechUsers users_;
};

}  // namespace orvoca::speech
