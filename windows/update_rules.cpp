// SPDX-License-Identifier: GPL-3.0-or-later
#include "windows/update_rules.h"

#include <QUrl>
#include <algorithm>
#include <vector>

namespace orvoca {
namespace {

// Decides what the update checks may believe and open, without any network access. Server answers
// are trimmed, then read either as a version, compared number by number, or as a web address.
// webUrl() is the common gate for addresses to open and for the configured server, whose base must
// pass it before request paths are appended. Text that fails its test gives nullopt or false,
// which leaves the message to the caller.
constexpr std::string_view kProductCode = "qmzt";
constexpr std::string_view kSpaces = " \t\r\n";

// The numbers of a version text; nullopt for anything but digits separated by single dots.
std::optional<std::vector<unsigned long>> versionNumbers(std::string_view text) {
    std::vector<unsigned long> numbers;
    std::size_t start = 0;
    while (true) {
        // Without a further dot, npos becomes the text's length, which marks the last number. In
        // "5." the second round starts at 2, the end, and finds an empty part, so the text is
        // refused.
        const std::size_t dot = std::min(text.find('.', start), text.size());
        const std::string_view part = text.substr(start, dot - start);
        // Nine digits always fit; a version answer is shorter than that anyway.
        if (part.empty() || part.size() > 9 ||
            !std::all_of(part.begin(), part.end(), [](char c) { return c >= '0' && c <= '9'; })) {
            return std::nullopt;
        }
        numbers.push_back(std::stoul(std::string(part)));
        if (dot == text.size()) return numbers;
        start = dot + 1;
    }
}

std::optional<QUrl> webUrl(std::string_view text) {
    // Refuses spaces and control characters. The cast matters where char is signed: bytes of UTF-8
    // text above 127 would be negative and count as below a space.
    if (std::any_of(text.begin(), text.end(),
                    [](char c) { return static_cast<unsigned char>(c) <= ' '; })) {
        return std::nullopt;
    }
    const QUrl url(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())),
                   QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || url.host().isEmpty() ||
        (scheme != QLatin1String("http") && scheme != QLatin1String("https"))) {
        return std::nullopt;
    }
    return url;
}

UpdateRequests requests(const std::string& base, std::string_view key, std::string_view versionPage,
                        std::string_view addressPage) {
    // For the interactive version request this gives the base followed by
    // "/softver/getver.asp?softname=qmzt". The base must not end in a slash, which
    // updateServerBase() sees to.
    const std::string query = "?" + std::string(key) + "=" + std::string(kProductCode);
    return {base + "/softver/" + std::string(versionPage) + query,
            base + "/softver/" + std::string(addressPage) + query};
}

}  // namespace

std::string trimmedAnswer(std::string_view answer) {
    const auto first = answer.find_first_not_of(kSpaces);
    if (first == std::string_view::npos) return {};
    // For " 5.6\r\n" first is 1 and the last kept character is at 3, so 3 - 1 + 1 = 3 characters
    // remain: "5.6".
    return std::string(answer.substr(first, answer.find_last_not_of(kSpaces) - first + 1));
}

std::optional<bool> isNewerVersion(std::string_view latest, std::string_view current) {
    auto a = versionNumbers(latest);
    auto b = versionNumbers(current);
    if (!a || !b) return std::nullopt;
    const std::size_t length = std::max(a->size(), b->size());
    // Vectors compare from the left, and a longer one beats its own prefix. Without the zeros {5,
    // 5, 0} would count as newer than {5, 5}.
    a->resize(length, 0);
    b->resize(length, 0);
    return *a > *b;
}

bool isWebAddress(std::string_view text) {
    return webUrl(text).has_value();
}

std::optional<std::string> updateServerBase(std::string_view setting) {
    std::string base = trimmedAnswer(setting);
    while (!base.empty() && base.back() == '/') base.pop_back();
    const auto url = webUrl(base);
    // Scheme and host (and port) only: the request paths are fixed.
    if (!url || !url->path().isEmpty() || url->hasQuery() || url->hasFragment()) {
        return std::nullopt;
    }
    return base;
}

UpdateRequests interactiveRequests(const std::string& serverBase) {
    return requests(serverBase, "softname", "getver.asp", "geturl.asp");
}

// Shares the version page with the interactive check but uses another key and another address
// page.
UpdateRequests backgroundRequests(const std::string& serverBase) {
    return requests(serverBase, "soft", "getver.asp", "getpath.asp");
}

std::string newerVersionQuestion(std::string_view latest) {
    return "本系统已经升级，最新版本为 " + std::string(latest) + " ，是否立即下载？";
}

std::string upToDateMessage(std::string_view latest) {
    return "系统最新版本：" + std::string(latest) + "，您所用的已经是最新版本！";
}

std::string checkFailedMessage(std::string_view officialSite) {
    const QUrl url(
        QString::fromUtf8(officialSite.data(), static_cast<qsizetype>(officialSite.size())));
    // A site written without a scheme parses as a path and has no host, so the text is shown as it
    // was set.
    const std::string host = url.host().toStdString();
    return "新版本检测失败，请到官方网站 " + (host.empty() ? std::string(officialSite) : host) +
           " 查看相关信息！";
}

std::string noUpdateServerMessage() {
    return "没有设置升级服务器（设置项 updateServer，例如 https://orvoca.example.org），"
           "无法检测新版本。";
}

}  // namespace orvoca
