// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The rules of the update checks that need no network: answer limits, version comparison,
// which addresses may be opened, the request addresses and the messages.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace orvoca {

// A version answer is fewer than 10 bytes; a download address fewer than 255.
inline constexpr std::size_t kVersionAnswerLimit = 9;
inline constexpr std::size_t kAddressAnswerLimit = 254;

inline constexpr std::string_view kUpdateTitle = "Orvoca升级提示";

// The answer without the spaces and line breaks a server may put around it.
std::string trimmedAnswer(std::string_view answer);

// Whether `latest` is a newer version than `current`, compared as versions: number by number
// from the left, a missing number counting 0 (5.6 > 5.5, 5.10 > 5.9, 6 > 5.5, 5.5.0 == 5.5).
// nullopt when either is no version (digits separated by single dots).
std::optional<bool> isNewerVersion(std::string_view latest, std::string_view current);

// An http or https URL with a host: the only kind of address the update service may make us
// open in the browser.
bool isWebAddress(std::string_view text);

// The setting "updateServer" as the base of the request addresses (scheme and host, no
// trailing slash); nullopt when it is empty or no http/https address.
std::optional<std::string> updateServerBase(std::string_view setting);

// The requests of the interactive check and of the background check.
struct UpdateRequests {
    std::string version;
    std::string address;
};
UpdateRequests interactiveRequests(const std::string& serverBase);
UpdateRequests backgroundRequests(const std::string& serverBase);

std::string newerVersionQuestion(std::string_view latest);
std::string upToDateMessage(std::string_view latest);
// Names the host of the official site (the whole text when it has none).
std::string checkFailedMessage(std::string_view officialSite);
std::string noUpdateServerMessage();

}  // namespace orvoca
