// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A test with one active test client, the X11 or the Wayland one, typed into through the
// automation library. Each batch of calls ends with a marker key (` , a key without Shift):
// everything the calls typed has arrived once the marker's release has.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "automation/control.h"

namespace orvoca::test {

// "press a" of a client's key event: the Wayland client adds a column of held modifiers.
inline std::string pressOrRelease(const std::string& event) {
    const auto key = event.find(' ');
    return key == std::string::npos ? event : event.substr(0, event.find(' ', key + 1));
}

struct TypingCase {
    const char* keys;
    const char* text;
};

// What every route (X11, sway, KWin, GNOME) types alike: letters and Shift, symbols, the braced
// special characters, Chinese.
inline constexpr TypingCase kTypedOnEveryRoute[] = {
    {"hello World 123", "hello World 123"},
    {"~@#$%&*()_=-[]:;'\"<>?/.|", "~@#$%&*()_=-[]:;'\"<>?/.|"},
    {"{!}{#}{+}{^}{{}{}}", "!#+^{}"},
    {"+a+1", "A!"},
    {"中文输入测试，。", "中文输入测试，。"},
};

// That many different Chinese characters from U+4E00 on, as UTF-8.
inline std::string distinctChinese(int count) {
    std::string text;
    for (char32_t c = 0x4E00; c < 0x4E00 + static_cast<char32_t>(count); ++c) {
        text += static_cast<char>(0xE0 | (c >> 12));
        text += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        text += static_cast<char>(0x80 | (c & 0x3F));
    }
    return text;
}

template <class Client>
class TypingFixture : public ::testing::Test {
protected:
    // Sends each of calls and then the marker, and gives the text typed before the marker.
    std::string typed(const std::vector<std::string>& calls) {
        client->clear();
        for (const std::string& keys : calls) AUTOIT_Send(keys.c_str());
        AUTOIT_Send("`");
        // The marker's release too, so that nothing of this batch comes after the next clear().
        client->waitFor([&] { return released("grave"); });
        std::string text = client->text();
        if (!text.empty() && text.back() == '`') text.pop_back();
        return text;
    }
    std::string typed(const std::string& keys) { return typed(std::vector{keys}); }

    // The key events the calls caused, before the marker's: "press a", "release a", ...
    std::vector<std::string> keyEvents(const std::vector<std::string>& calls) {
        typed(calls);
        std::vector<std::string> events;
        for (const std::string& event : client->keyEvents()) {
            const std::string key = pressOrRelease(event);
            if (key == "press grave") break;
            events.push_back(key);
        }
        return events;
    }
    std::vector<std::string> keyEvents(const std::string& keys) {
        return keyEvents(std::vector{keys});
    }

    bool released(const std::string& keysym) const {
        const auto& events = client->keyEvents();
        return std::any_of(events.begin(), events.end(), [&](const std::string& e) {
            return pressOrRelease(e) == "release " + keysym;
        });
    }

    std::unique_ptr<Client> client;
};

}  // namespace orvoca::test
