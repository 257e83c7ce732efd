// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The text files' menu entry as a desktop entry for text/plain in the user's applications
// folder, which file managers offer in their "open with" menus.

#include <filesystem>
#include <string>

#include "platform/text_file_menu.h"

namespace orvoca {

// $XDG_DATA_HOME/applications, else ~/.local/share/applications; empty without either.
std::filesystem::path userApplicationsFolder();

class DesktopEntryMenu final : public TextFileMenu {
public:
    DesktopEntryMenu(std::filesystem::path program, std::filesystem::path applicationsFolder);
    bool pointsAtThisProgram() const override;
    bool install() override;
    bool remove() override;

    std::filesystem::path entryFile() const;
    // The Exec value: the program quoted as desktop entries want it, then %f, so a path with
    // spaces or Chinese characters arrives as one argument.
    std::string execValue() const;

private:
    std::filesystem::path program_;
    std::filesystem::path folder_;
};

}  // namespace orvoca
