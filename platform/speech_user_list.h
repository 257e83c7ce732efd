// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The speech users as the 用户管理 window sees them: each has speech settings and training
// results of its own, and one of them is the current user.

#include <memory>
#include <string>
#include <vector>

#include "platform/settings.h"

namespace orvoca {

class SpeechUserList {
public:
    virtual ~SpeechUserList() = default;

    // The default user first, then the others in name order.
    virtual std::vector<std::string> names() const = 0;
    // The user that always exists and cannot be renamed or deleted.
    virtual std::string defaultUser() const = 0;
    virtual std::string current() const = 0;
    virtual void choose(const std::string& name) = 0;

    // Each change returns what to tell the user when it failed; empty when it was done.
    virtual std::string create(const std::string& name) = 0;
    // The current user stays current under the new name.
    virtual std::string rename(const std::string& from, const std::string& to) = 0;
    // Deleting the current user makes the default user current.
    virtual std::string remove(const std::string& name) = 0;

    // The speech settings of a user; nothing when there is no such user, with the reason for
    // the user in `problem`.
    virtual std::unique_ptr<Settings> settingsOf(const std::string& name, std::string& problem) = 0;
};

}  // namespace orvoca
