// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The order in which the scheme loader lists schemes: by name as a Chinese reader sorts, Chinese
// by pinyin, digits as numbers.

#include <string>
#include <vector>

namespace orvoca {

void sortSchemeNames(std::vector<std::string>& names);

}  // namespace orvoca
