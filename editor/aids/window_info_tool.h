// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Runs the window-information tool while the given windows are out of the way.

#include <QWidget>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace orvoca {

class Dialogs;

// The tool's file name in the program folder.
inline constexpr const char* kWindowInfoToolName = "orvoca-spy";

// Hides the windows in the order given, runs the program until it ends while the event loop
// keeps running, and shows the windows again in reverse order. A program that cannot be
// started is reported after the windows are back.
void runWindowInfoTool(const std::filesystem::path& program, const std::vector<QWidget*>& windows,
                       Dialogs& dialogs);
// The same with the tool choosing a window: the class of the window the user clicked, nothing
// when the choice was cancelled (or the tool could not start, which is reported).
std::optional<std::string> chooseWindowClassWithTool(const std::filesystem::path& program,
                                                     const std::vector<QWidget*>& windows,
                                                     Dialogs& dialogs);

}  // namespace orvoca
