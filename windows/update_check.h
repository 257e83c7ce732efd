// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// "升级检测" from the menu, the silent check at start-up, and "官方网站".

#include <QObject>
#include <optional>
#include <string>
#include <string_view>
#include <thread>

#include "platform/desktop_shell.h"
#include "platform/dialogs.h"
#include "platform/http_client.h"
#include "platform/settings.h"

namespace orvoca {

struct UpdateServices {
    HttpClient& http;
    Dialogs& dialogs;
    Hyperlink& hyperlink;
    const Settings& settings;
};

// The interactive check: a newer version is offered for download, otherwise the user hears
// that the version is current or that the check failed.
void checkForUpdate(const UpdateServices& services);

// The version the server offers when it is newer than ours; nothing otherwise, also when the
// request fails. Runs on any thread.
std::optional<std::string> newerVersionOffered(HttpClient& http, const std::string& serverBase);

// The background check's question and, on Yes, the download page in the browser.
void offerNewerVersion(const UpdateServices& services, const std::string& serverBase,
                       const std::string& latest);

// Says so when no browser took the address.
void openOfficialSite(const Settings& settings, Hyperlink& hyperlink, Dialogs& dialogs);

// The check at start-up: the request runs on its own thread; only a newer version is shown,
// on the thread of `context`. Destruction waits for the thread (its request has a deadline).
class BackgroundUpdateCheck {
public:
    // Does nothing when no update server is set.
    void start(const UpdateServices& services, QObject& context);

private:
    std::jthread thread_;
};

}  // namespace orvoca
