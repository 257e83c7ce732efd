// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The file manager's menu entry for text files, "语音朗读--Orvoca", that starts this copy of the
// program with the file.

#include <string_view>

namespace orvoca {

inline constexpr std::string_view kTextFileMenuText = "语音朗读--Orvoca";

class TextFileMenu {
public:
    virtual ~TextFileMenu() = default;
    // The entry is there and starts exactly this copy of the program.
    virtual bool pointsAtThisProgram() const = 0;
    // False when it cannot be written or removed; nobody is told (the box keeps its state).
    virtual bool install() = 0;
    virtual bool remove() = 0;
};

}  // namespace orvoca
