// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The keys of the soft keyboard: caption, the key text one click appends, and the place of the
// button in the window's client area.

#include <array>
#include <string_view>

namespace orvoca {

struct SoftKey {
    std::string_view caption;
    std::string_view text;
    int left;
    int top;
    int width;
    int height;
};

extern const std::array<SoftKey, 77> softKeyTable;

}  // namespace orvoca
