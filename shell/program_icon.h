// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QIcon>
#include <filesystem>

namespace orvoca {

// The program's icon from the icon theme tree in the program folder
// (icons/hicolor/<n>x<n>/apps/orvoca.png, every size there); null when there is none.
QIcon programIcon(const std::filesystem::path& programFolder);

}  // namespace orvoca
