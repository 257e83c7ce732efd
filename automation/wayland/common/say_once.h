// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <string_view>
namespace orvoca::automation {
// Writes message to standard error the first time it is given.
void sayOnce(std::string_view message);
}  // namespace orvoca::automation
