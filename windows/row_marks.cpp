// SPDX-License-Identifier: GPL-3.0-or-later
#include "windows/row_marks.h"

#include "windows/scheme_loading.h"

namespace orvoca {

// Gives one mark per name, in the order of `names`, so callers can match the two by index. The
// loaded test comes first and wins over the start-up one. `loadValue` must equal language prefix
// plus name, and an empty current name marks nothing as loaded.
std::vector<RowMark> initialRowMarks(const std::vector<std::string>& names,
                                     const std::string& currentSchemeName,
                                     const std::string& loadValue, RecognitionLanguage language) {
    const std::string startupValuePrefix(languagePrefix(language));
    std::vector<RowMark> marks;
    marks.reserve(names.size());
    for (const auto& name : names) {
        if (!currentSchemeName.empty() && name == currentSchemeName) {
            marks.push_back(RowMark::Loaded);
        } else if (loadValue == startupValuePrefix + name) {
            marks.push_back(RowMark::Startup);
        } else {
            marks.push_back(RowMark::Plain);
        }
    }
    return marks;
}

}  // namespace orvoca
