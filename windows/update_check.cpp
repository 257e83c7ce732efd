// SPDX-License-Identifier: GPL-3.0-or-later
#include "windows/update_check.h"

#include <QMetaObject>

#include "commands/missing_program.h"
#include "windows/startup.h"
#include "windows/update_rules.h"

namespace orvoca {
namespace {

// Asks the update server for its latest version and offers the download page when that is newer.
// checkForUpdate() does it all in one call and also reports a missing server, a failed check or a
// current version. The background check is split: newerVersionOffered() makes the request on a
// worker thread and shows nothing, then offerNewerVersion() asks on the thread of `context`. Both
// fetch the download address in a second request, made after the user has said Yes.
std::optional<std::string> configuredServer(const Settings& settings) {
    return updateServerBase(settings.value(Setting::UpdateServer));
}

void inform(const UpdateServices& services, const std::string& text) {
    services.dialogs.message(text, std::string(kUpdateTitle), MessageButtons::Ok,
                             MessageIcon::Information);
}

bool userWantsDownload(const UpdateServices& services, const std::string& latest,
                       MessageLayer layer) {
    return services.dialogs.message(newerVersionQuestion(latest), std::string(kUpdateTitle),
                                    MessageButtons::YesNo, MessageIcon::Question,
                                    layer) == MessageAnswer::Yes;
}

// An address that is too long, or no web address at all, is passed over without a word.
void openDownloadAddress(const UpdateServices& services, const std::string& request) {
    // The server's answer is checked before it reaches the browser: text that is no http or https
    // address is dropped, and the message appears just for a good address that could not be
    // opened.
    const auto answer = services.http.get(request, kAddressAnswerLimit);
    if (!answer) return;
    const std::string address = trimmedAnswer(*answer);
    if (isWebAddress(address) && !services.hyperlink.open(LinkKind::WebAddress, address))
        services.dialogs.message(linkNotOpenedMessage(LinkKind::WebAddress, address),
                                 std::string(kUpdateTitle));
}

}  // namespace

void checkForUpdate(const UpdateServices& services) {
    const auto server = configuredServer(services.settings);
    if (!server) {
        inform(services, noUpdateServerMessage());
        return;
    }
    const UpdateRequests requests = interactiveRequests(*server);
    const auto answer = services.http.get(requests.version, kVersionAnswerLimit);
    // A failed request becomes an empty text, which is no version. It therefore takes the same way
    // out as an unreadable answer: isNewerVersion() gives nullopt and the failure message follows.
    const std::string latest = answer ? trimmedAnswer(*answer) : std::string();
    const auto newer = isNewerVersion(latest, kProgramVersion);
    if (!newer) {
        inform(services, checkFailedMessage(services.settings.value(Setting::OfficialSite)));
        return;
    }
    // Two levels: `newer` tells whether the versions could be compared, `*newer` the result.
    // Testing the optional alone would offer equal or older versions too.
    if (!*newer) {
        inform(services, upToDateMessage(latest));
        return;
    }
    if (userWantsDownload(services, latest, MessageLayer::Normal))
        openDownloadAddress(services, requests.address);
}

std::optional<std::string> newerVersionOffered(HttpClient& http, const std::string& serverBase) {
    const auto answer = http.get(backgroundRequests(serverBase).version, kVersionAnswerLimit);
    if (!answer) return std::nullopt;
    std::string latest = trimmedAnswer(*answer);
    // A version that cannot be compared counts as not newer, so the background check stays silent
    // about it.
    if (isNewerVersion(latest, kProgramVersion).value_or(false)) return latest;
    return std::nullopt;
}

void offerNewerVersion(const UpdateServices& services, const std::string& serverBase,
                       const std::string& latest) {
    // It comes on its own, while the user works in another window: above everything.
    if (userWantsDownload(services, latest, MessageLayer::AboveAll)) {
        openDownloadAddress(services, backgroundRequests(serverBase).address);
    }
}

void openOfficialSite(const Settings& settings, Hyperlink& hyperlink, Dialogs& dialogs) {
    const std::string site = settings.value(Setting::OfficialSite);
    if (!site.empty() && !hyperlink.open(LinkKind::WebAddress, site))
        dialogs.message(linkNotOpenedMessage(LinkKind::WebAddress, site), "");
}

void BackgroundUpdateCheck::start(const UpdateServices& services, QObject& context) {
    // The setting is read here: the settings object belongs to this thread.
    const auto server = configuredServer(services.settings);
    if (!server) return;
    // The thread gets its own copies of `services` and the server text, but UpdateServices holds
    // references: the objects behind them, and `context`, must live until the thread has ended.
    // Starting again first joins an earlier thread, because assigning to a std::jthread does so.
    thread_ = std::jthread([services, server = *server, &context] {
        auto latest = newerVersionOffered(services.http, server);
        if (!latest) return;
        // Dialogs belong to the thread of `context`, so the question is queued to its event loop,
        // and the worker ends without waiting for the user's answer.
        QMetaObject::invokeMethod(
            &context,
            [services, server, latest = *latest] { offerNewerVersion(services, server, latest); },
            Qt::QueuedConnection);
    });
}

}  // namespace orvoca
