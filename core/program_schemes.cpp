// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/program_schemes.h"

#include "schemes/program_bindings.h"

namespace orvoca {

bool ProgramSchemes::follow(std::string_view languageCode, std::string_view windowClass,
                            std::string_view loadedScheme) {
    std::string wanted;
    if (!windowClass.empty())
        wanted = boundScheme(readProgramBindings(store_.paths(), languageCode), windowClass);
    if (wanted == loadedScheme) wanted.clear();
    if (wanted == name_ && languageCode == code_ && store_.isOpen() == !wanted.empty())
        return false;
    const bool hadOne = !name_.empty();
    store_.closeScheme();
    name_.clear();
    code_ = languageCode;
    if (!wanted.empty() && store_.openScheme(store_.paths().schemeFile(languageCode, wanted)))
        name_ = wanted;
    return hadOne || !name_.empty();
}

std::optional<EntryHandle> ProgramSchemes::findEntry(std::string_view voiceText) const {
    if (name_.empty()) return std::nullopt;
    return store_.findEntry(voiceText);
}

}  // namespace orvoca
