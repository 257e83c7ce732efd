// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QIcon>
#include <filesystem>

namespace orvoca {

// The program's icon from the icon theme tree in the program folder
// (icons/hicolor/<n>x<n>/apps/orvoca.png, every size there); null when there is none.
QIcon programIcon(const std::filesystem::path& programFolder);

// Every window of this program (message boxes included) shows the icon of its program folder
// instead of the toolkit's generic one; returns it (null without icon files).
QIcon useProgramIcon();

}  // namespace orvoca
