// SPDX-License-Identifier: GPL-3.0-or-later
// The update checks against a local HTTP server: the menu's three messages, the background
// check that shows only a newer version, the answer limits, the deadline and which download
// addresses are opened; and the rules on their own.

#include <gtest/gtest.h>

#include "tests/gui/support/window_harness.h"
#include "tests/gui/update_check/local_http_server.h"
#include "tests/support/qt_test_application.h"
#include "windows/startup.h"
#include "windows/update_check.h"
#include "windows/update_rules.h"

namespace orvoca::test {
namespace {

using namespace std::chrono_literals;

// Checks the update check from its pure rules up to the whole program. The rule tests call the
// version, address and server setting functions directly; the others run against an HTTP server on
// the test's own thread, with scripted dialogs and a recorder for opened links. The server can
// answer only while this thread runs an event loop, which the blocking GET does for itself and the
// background tests must do explicitly. The menu and background checks use different request
// targets, so the recorded requests also tell which of them ran.
const std::string kVersion = "/softver/getver.asp?softname=qmzt";
const std::string kAddress = "/softver/geturl.asp?softname=qmzt";
const std::string kBackgroundVersion = "/softver/getver.asp?soft=qmzt";
const std::string kBackgroundAddress = "/softver/getpath.asp?soft=qmzt";
const std::string kDownload = "https://downloads.example.org/orvoca-5.6.tar.gz";

TEST(UpdateRulesTest, VersionsCompareAsVersions) {
    struct Case {
        const char* latest;
        std::optional<bool> newer;
    };
    // Parts compare as numbers, not text: 5.10 is newer than 5.5 because 10 > 5, and 05.50 is read
    // as 5.50. Missing parts count as zero, so 5.5.0 equals 5.5 and 5 is older. Malformed text and
    // a part as large as 9999999999 give no result, which is distinct from "not newer".
    for (const Case& c :
         {Case{"5.6", true}, Case{"5.5", false}, Case{"5.4", false}, Case{"6", true},
          Case{"5", false}, Case{"5.10", true}, Case{"5.9", true}, Case{"5.5.0", false},
          Case{"5.5.1", true}, Case{"05.50", true}, Case{"", std::nullopt},
          Case{"abc", std::nullopt}, Case{"5.", std::nullopt}, Case{".5", std::nullopt},
          Case{"5..6", std::nullopt}, Case{"-6", std::nullopt}, Case{"6a", std::nullopt},
          Case{"9999999999", std::nullopt}}) {
        EXPECT_EQ(isNewerVersion(c.latest, "5.5"), c.newer) << c.latest;
    }
    EXPECT_EQ(trimmedAnswer(" \r\n5.6\r\n"), "5.6");
    EXPECT_EQ(trimmedAnswer("\r\n"), "");
}

TEST(UpdateRulesTest, OnlyHttpAndHttpsAddressesWithAHostAreWebAddresses) {
    // The scheme may be in capitals, and a port, a query and non-ASCII characters in the path are
    // allowed.
    for (const char* yes : {"http://example.org", "https://example.org/a/b.tar.gz?x=1",
                            "HTTPS://Example.org:8443/x", "http://127.0.0.1:8080/下载"}) {
        EXPECT_TRUE(isWebAddress(yes)) << yes;
    }
    // The trailing newline case means that a server's answer has to be trimmed before it is
    // checked here.
    for (const char* no : {"", "example.org", "ftp://example.org/a", "file:///etc/passwd",
                           "javascript:alert(1)", "http://", "http:///path", "/usr/bin/xterm",
                           "http://exa mple.org", "http://example.org/\n", "mailto:a@b.c"}) {
        EXPECT_FALSE(isWebAddress(no)) << no;
    }
}

TEST(UpdateRulesTest, TheServerSettingIsSchemeAndHostOnly) {
    // The final slash is dropped because the request targets begin with one; keeping it would
    // double the slash in the joined address.
    EXPECT_EQ(updateServerBase("https://up.example.org/"), "https://up.example.org");
    EXPECT_EQ(updateServerBase(" http://127.0.0.1:8080 "), "http://127.0.0.1:8080");
    for (const char* no : {"", "up.example.org", "ftp://up.example.org", "http://up/x",
                           "http://up/?a=1", "file:///tmp"}) {
        EXPECT_EQ(updateServerBase(no), std::nullopt) << no;
    }
    EXPECT_EQ(interactiveRequests("http://h").version, "http://h" + kVersion);
    EXPECT_EQ(interactiveRequests("http://h").address, "http://h" + kAddress);
    EXPECT_EQ(backgroundRequests("http://h").version, "http://h" + kBackgroundVersion);
    EXPECT_EQ(backgroundRequests("http://h").address, "http://h" + kBackgroundAddress);
}

TEST(HttpClientTest, BodiesWithinTheLimitFailuresAndTheDeadline) {
    // Needed for the QApplication that the harness creates as its first member; the sockets and
    // the client's event loop depend on it, so it stands before the server.
    WindowHarness h;
    LocalHttpServer server;
    server.answer("/nine", {200, "123456789"});
    server.answer("/ten", {200, "1234567890"});
    server.answer("/empty", {200, ""});
    server.answer("/error", {500, "5.6"});
    server.answer("/stall", {200, "", true});
    // The short deadline is what ends the stalled request below.
    QtHttpClient quick(300ms);
    EXPECT_EQ(quick.get(server.base() + "/nine", 9), "123456789");
    // One byte over the limit discards the answer entirely; it is not cut to nine bytes. The limit
    // itself is still accepted, as the next call shows.
    EXPECT_EQ(quick.get(server.base() + "/ten", 9), std::nullopt);
    EXPECT_EQ(quick.get(server.base() + "/ten", 10), "1234567890");
    // An empty body with status 200 is a successful, empty answer, so callers have to tell it
    // apart from nullopt.
    EXPECT_EQ(quick.get(server.base() + "/empty", 9), "");
    // The body would fit the limit; the status 500 alone makes this a failure.
    EXPECT_EQ(quick.get(server.base() + "/error", 9), std::nullopt);
    // No answer is registered for this target, so the server replies with 404.
    EXPECT_EQ(quick.get(server.base() + "/missing", 9), std::nullopt);
    EXPECT_EQ(quick.get(server.base() + "/stall", 9), std::nullopt);
    // Nothing but http and https is fetched.
    EXPECT_EQ(quick.get("file:///etc/hostname", 1000), std::nullopt);
    // The refused file address leaves no trace here, while the oversized answer does: its size is
    // judged only after the request was sent.
    EXPECT_EQ(server.requests, (std::vector<std::string>{"/nine", "/ten", "/ten", "/empty",
                                                         "/error", "/missing", "/stall"}));
}

// The harness is declared first so that the QApplication exists before the server and the client
// are built. By the time SetUp runs the server is listening, and its port is known.
class UpdateCheckTest : public ::testing::Test {
protected:
    void SetUp() override {
        h.settings.setValue(Setting::UpdateServer, server.base());
        // The path matters: the failure message names only the host, while the menu entry for the
        // site opens the full address.
        h.settings.setValue(Setting::OfficialSite, "https://www.orvoca.example.org/start.html");
    }
    // Direct calls use the client with the 300 ms deadline, so cases with a stalled server finish
    // quickly.
    UpdateServices services() { return {quick, h.dialogs, h.hyperlink, h.settings}; }
    // The menu entry "系统帮助" → "升级检测".
    void checkFromMenu() {
        menuEntry(h.window.menuBar(), QStringLiteral("系统帮助"), QStringLiteral("升级检测"))
            ->trigger();
    }
    std::vector<std::string> opened() const {
        std::vector<std::string> targets;
        // Checks the kind of each recorded link on the way, so tests need to compare only the
        // targets.
        for (const auto& [kind, target] : h.hyperlink.opened) {
            EXPECT_EQ(kind, LinkKind::WebAddress);
            targets.push_back(target);
        }
        return targets;
    }

    WindowHarness h;
    LocalHttpServer server;
    QtHttpClient quick{300ms};
};

TEST_F(UpdateCheckTest, ANewerVersionIsOfferedAndOnYesItsAddressOpens) {
    // Both answers end in a line break, which must appear neither in the message nor in the opened
    // address.
    server.answer(kVersion, {200, "5.6\r\n"});
    server.answer(kAddress, {200, kDownload + "\r\n"});
    checkFromMenu();
    ASSERT_EQ(h.dialogs.shown.size(), 1u);
    EXPECT_EQ(h.dialogs.shown[0].text, "本系统已经升级，最新版本为 5.6 ，是否立即下载？");
    EXPECT_EQ(h.dialogs.shown[0].title, "Orvoca升级提示");
    EXPECT_EQ(h.dialogs.shown[0].buttons, MessageButtons::YesNo);
    EXPECT_EQ(h.dialogs.shown[0].icon, MessageIcon::Question);
    // Asked for: it comes up over the program's own window like any other box.
    EXPECT_EQ(h.dialogs.shown[0].layer, MessageLayer::Normal);
    // No answer was scripted, yet the address is fetched and opened: the scripted dialogs answer
    // this question with Yes by default.
    EXPECT_EQ(server.requests, (std::vector<std::string>{kVersion, kAddress}));
    EXPECT_EQ(opened(), std::vector<std::string>{kDownload});

    h.dialogs.answers = {MessageAnswer::No};
    server.requests.clear();
    checkFromMenu();
    // After No the address is not even requested, so the question comes before the second request.
    EXPECT_EQ(server.requests, std::vector<std::string>{kVersion});
    // Still the one link from the first check, since this recording was not cleared.
    EXPECT_EQ(h.hyperlink.opened.size(), 1u);
}

TEST_F(UpdateCheckTest, TheSameOrAnOlderVersionIsReportedAsCurrent) {
    for (const char* latest : {"5.5", "5.4", "5.5.0", "5"}) {
        h.dialogs.shown.clear();
        server.answer(kVersion, {200, latest});
        checkForUpdate(services());
        ASSERT_EQ(h.dialogs.shown.size(), 1u) << latest;
        EXPECT_EQ(h.dialogs.shown[0].text,
                  "系统最新版本：" + std::string(latest) + "，您所用的已经是最新版本！");
        EXPECT_EQ(h.dialogs.shown[0].title, "Orvoca升级提示");
        EXPECT_EQ(h.dialogs.shown[0].buttons, MessageButtons::Ok);
        EXPECT_EQ(h.dialogs.shown[0].icon, MessageIcon::Information);
    }
    EXPECT_TRUE(h.hyperlink.opened.empty());
}

TEST_F(UpdateCheckTest, EmptyTooLongFailedLateOrNonsenseAnswersAreAFailure) {
    struct Case {
        const char* label;
        LocalHttpServer::Answer answer;
    };
    // Several bodies would pass as newer versions, so that only the intended reason can reject
    // them: 5.60000000 is ten bytes, one above the limit, and the 5.6 of the server error and of
    // the timeout is spoiled by the status and the deadline.
    const std::vector<Case> cases = {
        {"empty", {200, ""}},           {"ten bytes", {200, "5.60000000"}},
        {"server error", {500, "5.6"}}, {"timeout", {200, "5.6", true}},
        {"no version", {200, "error"}},
    };
    for (const auto& c : cases) {
        h.dialogs.shown.clear();
        server.answer(kVersion, c.answer);
        checkForUpdate(services());
        ASSERT_EQ(h.dialogs.shown.size(), 1u) << c.label;
        EXPECT_EQ(h.dialogs.shown[0].text,
                  "新版本检测失败，请到官方网站 www.orvoca.example.org 查看相关信息！")
            << c.label;
        EXPECT_EQ(h.dialogs.shown[0].icon, MessageIcon::Information) << c.label;
    }
    // Nine bytes are an answer.
    h.dialogs.shown.clear();
    // One digit, the dot and seven digits make nine bytes, exactly the limit; 6000000 > 5 makes it
    // newer.
    server.answer(kVersion, {200, "5.6000000"});
    h.dialogs.answers = {MessageAnswer::No};
    checkForUpdate(services());
    EXPECT_EQ(h.dialogs.messages(),
              std::vector<std::string>{"本系统已经升级，最新版本为 5.6000000 ，是否立即下载？"});
    EXPECT_TRUE(h.hyperlink.opened.empty());
}

TEST_F(UpdateCheckTest, OnlyShortWebAddressesAreOpened) {
    server.answer(kVersion, {200, "6"});
    // The prefix has 20 characters, so 234 letters fill the address up to 254, the longest that is
    // opened, and 235 give 255, the first that is refused.
    const std::string prefix = "https://example.org/";
    struct Case {
        std::string address;
        bool opens;
    };
    const std::vector<Case> cases = {
        {prefix + std::string(254 - prefix.size(), 'a'), true},
        {prefix + std::string(255 - prefix.size(), 'a'), false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"/usr/bin/xterm", false},
        {"", false},
    };
    for (const auto& c : cases) {
        h.hyperlink.opened.clear();
        server.answer(kAddress, {200, c.address});
        checkForUpdate(services());
        // The offer appears even for an address that is then refused, because the address is
        // fetched only after Yes. The boxes of earlier rounds are kept, hence back().
        EXPECT_EQ(h.dialogs.shown.back().buttons, MessageButtons::YesNo) << c.address;
        EXPECT_EQ(opened(),
                  c.opens ? std::vector<std::string>{c.address} : std::vector<std::string>{})
            << c.address;
    }
}

TEST_F(UpdateCheckTest, WithoutAServerTheMenuSaysSoAndTheBackgroundDoesNothing) {
    // An unusable address is treated like an empty setting.
    for (const char* setting : {"", "ftp://up.example.org"}) {
        h.dialogs.shown.clear();
        h.settings.setValue(Setting::UpdateServer, setting);
        checkFromMenu();
        EXPECT_EQ(h.dialogs.messages(), std::vector<std::string>{noUpdateServerMessage()});
        {
            BackgroundUpdateCheck check;
            check.start(services(), h.window);
        }
        // Delivers whatever the check may have queued for this thread; without it a late box would
        // go unnoticed. The single box counted next is the one from the menu.
        QCoreApplication::processEvents();
        EXPECT_EQ(h.dialogs.shown.size(), 1u) << setting;
    }
    EXPECT_TRUE(server.requests.empty());
}

TEST_F(UpdateCheckTest, TheBackgroundCheckRunsAfterTheStartAndOffersOnlyANewerVersion) {
    server.answer(kBackgroundVersion, {200, "5.6"});
    server.answer(kBackgroundAddress, {200, kDownload});
    // The value means "false" and keeps the setup wizard out of this start.
    h.settings.setValue(Setting::SetupWizard, "假");
    runStartup(h.services(), h.window);
    // The start-up is over and the window shown before the server (on this thread) could answer.
    EXPECT_TRUE(h.window.isVisible());
    EXPECT_TRUE(h.dialogs.shown.empty());
    // Runs the event loop so that the server can answer the background thread; the ten seconds
    // only bound the wait when no box comes.
    ASSERT_TRUE(processEventsUntil([this] { return !h.dialogs.shown.empty(); }, 10s));
    EXPECT_EQ(h.dialogs.shown[0].text, "本系统已经升级，最新版本为 5.6 ，是否立即下载？");
    EXPECT_EQ(h.dialogs.shown[0].buttons, MessageButtons::YesNo);
    EXPECT_EQ(h.dialogs.shown[0].icon, MessageIcon::Question);
    // Unasked, while the user works elsewhere: above every window and brought to the front.
    EXPECT_EQ(h.dialogs.shown[0].layer, MessageLayer::AboveAll);
    EXPECT_EQ(server.requests, (std::vector<std::string>{kBackgroundVersion, kBackgroundAddress}));
    EXPECT_EQ(opened(), std::vector<std::string>{kDownload});
}

TEST_F(UpdateCheckTest, TheBackgroundCheckIsSilentForCurrentVersionsAndFailures) {
    // The oversized 5.60000000, the 6 sent with a 404 and the stalled 5.6 would all be newer
    // versions if taken at face value, so silence shows that the failure was noticed.
    for (LocalHttpServer::Answer answer :
         {LocalHttpServer::Answer{200, "5.5"}, LocalHttpServer::Answer{200, ""},
          LocalHttpServer::Answer{200, "5.60000000"}, LocalHttpServer::Answer{404, "6"},
          LocalHttpServer::Answer{200, "5.6", true}}) {
        server.requests.clear();
        server.answer(kBackgroundVersion, answer);
        {
            BackgroundUpdateCheck check;
            check.start(services(), h.window);
            // Waits for the request before the check goes out of scope; otherwise it could end
            // before asking anything, and the silence would prove nothing.
            ASSERT_TRUE(processEventsUntil([this] { return !server.requests.empty(); }, 10s));
        }  // the thread has ended here
        QCoreApplication::processEvents();
        EXPECT_TRUE(h.dialogs.shown.empty()) << answer.body;
        // One request only: the download address is not asked for unless the version is newer.
        EXPECT_EQ(server.requests, std::vector<std::string>{kBackgroundVersion});
    }
}

TEST_F(UpdateCheckTest, TheOfficialSiteOpensInTheBrowser) {
    menuEntry(h.window.menuBar(), QStringLiteral("系统帮助"), QStringLiteral("官方网站"))
        ->trigger();
    EXPECT_EQ(opened(), std::vector<std::string>{"https://www.orvoca.example.org/start.html"});
    EXPECT_TRUE(h.dialogs.shown.empty());

    // Without a browser it says so, and so does the download address of a newer version.
    h.hyperlink.opens = false;
    menuEntry(h.window.menuBar(), QStringLiteral("系统帮助"), QStringLiteral("官方网站"))
        ->trigger();
    server.answer(kVersion, {200, "5.6"});
    server.answer(kAddress, {200, kDownload});
    h.dialogs.answers = {MessageAnswer::Yes};
    checkFromMenu();
    const auto noBrowser = [](const std::string& address) {
        return "没有找到网页浏览器，无法打开“" + address +
               "”。请先安装一个网页浏览器（例如 Firefox）。";
    };
    // The list covers the whole test in order: the site's failed opening, the offer, then the
    // failed opening of the download after Yes. The successful first opening added no box.
    EXPECT_EQ(h.dialogs.messages(),
              (std::vector<std::string>{noBrowser("https://www.orvoca.example.org/start.html"),
                                        "本系统已经升级，最新版本为 5.6 ，是否立即下载？",
                                        noBrowser(kDownload)}));
}

}  // namespace
}  // namespace orvoca::test
