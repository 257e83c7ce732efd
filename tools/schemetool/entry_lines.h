// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The text form of a scheme: UTF-8, one entry a line, voice text, a tab, command text, LF.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "schemes/scheme_store.h"

namespace orvoca {

struct ParsedEntries {
    std::vector<CommandEntry> entries;
    std::string error;  // "line N: ..." when the text was refused; entries is then empty
};

// Takes LF or CR LF and a leading UTF-8 BOM. Refuses the whole text at the first line that is
// no entry or holds a value wider than its field.
ParsedEntries parseEntryLines(std::string_view text);

// nullopt when an entry cannot be one line (a tab in the voice text, a line break anywhere).
std::optional<std::string> formatEntryLine(const CommandEntry& entry);

}  // namespace orvoca
