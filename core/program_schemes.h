// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The scheme bound to the active window's program, open beside the loaded scheme.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "schemes/scheme_store.h"

namespace orvoca {

class ProgramSchemes {
public:
    explicit ProgramSchemes(const DataPaths& paths) : store_(paths) {}

    // Opens the scheme that the language's bindings give the window class (read afresh, so
    // that an edit counts at the next change); none when no scheme is bound, it cannot be
    // opened, or it is the loaded scheme itself. True when another scheme, or none instead of
    // one, is now open.
    bool follow(std::string_view languageCode, std::string_view windowClass,
                std::string_view loadedScheme);
    // "" when none is open.
    const std::string& schemeName() const { return name_; }
    std::vector<CommandEntry> entries() const { return store_.entries(); }
    std::optional<EntryHandle> findEntry(std::string_view voiceText) const;

private:
    SchemeStore store_;
    std::string code_;
    std::string name_;
};

}  // namespace orvoca
