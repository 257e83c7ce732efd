// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The input fields of the editors' command kinds and the command texts they make: one rule for
// the scheme editor's tab pages and the batch file editor's rows.

#include <optional>
#include <string>
#include <string_view>

#include "schemes/command_type.h"

namespace orvoca {

struct EntryFields {
    std::string file;
    std::string web;
    std::string keys;
    bool leftButton = true;
    bool rightButton = false;
    std::string x;
    std::string y;
    std::string paste;
    std::string builtIn;
    std::string batchName;
    bool operator==(const EntryFields&) const = default;
};

// An empty mouse coordinate means the current mouse position, written as one space.
std::string coordinateOrSpace(std::string coordinate);

// Prefix and the kind's field ("mou_l," or "mou_r," + x + "," + y, coordinates as they stand);
// nothing when that field is empty or, for the mouse, no button is chosen. A batch name is not
// checked against the batch folder here.
std::optional<std::string> commandTextOf(CommandType type, const EntryFields& fields);

// What to tell a user whose 添 加 found the kind's field empty (or, for the mouse, no button
// chosen), so that nothing could be added.
std::string emptyCommandMessage(CommandType type);

// The fields a command text fills when it is loaded for changing: the kind's field gets the
// body; a mouse body is split at its commas into button, x and y, and a first part that is
// neither "l" nor "r" chooses no button.
EntryFields fieldsOf(std::string_view commandText);

}  // namespace orvoca
