// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A clipboard's contents as the routes keep them: each offered type with its bytes.

#include <string>
#include <utility>
#include <vector>

namespace orvoca::automation {

// In the owner's order of preference.
using ClipboardContents = std::vector<std::pair<std::string, std::string>>;

// Text under each type programs ask text by.
inline ClipboardContents textContents(const std::string& utf8) {
    return {{"text/plain;charset=utf-8", utf8},
            {"UTF8_STRING", utf8},
            {"text/plain", utf8},
            {"TEXT", utf8},
            {"STRING", utf8}};
}

}  // namespace orvoca::automation
