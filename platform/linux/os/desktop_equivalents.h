// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What a Linux desktop offers for each Windows folder and tool the built-in commands open.

#include <filesystem>
#include <string>
#include <vector>

#include "platform/desktop_shell.h"
#include "platform/system_targets.h"

namespace orvoca {

using ArgumentVector = std::vector<std::string>;

// The folders some equivalents open.
struct DesktopPlaces {
    std::filesystem::path home;
    std::filesystem::path documents;
    std::filesystem::path settingsFile;
    // Where installed applications' desktop entries are (a browser may be known only there).
    std::vector<std::filesystem::path> applications;
};

// The places of the user running the program (XDG user folders, the program's settings file).
DesktopPlaces userDesktopPlaces();

// The candidates for a target, best first.
std::vector<ArgumentVector> desktopEquivalents(SystemTarget target, const DesktopPlaces& places);

// Starts the first candidate whose program is installed, without waiting and without a shell.
// The web browser's candidates count only when a browser is there to show the page.
class DesktopEquivalents final : public SystemTargets {
public:
    DesktopEquivalents(DesktopShell& shell, DesktopPlaces places)
        : shell_(shell), places_(std::move(places)) {}
    bool start(SystemTarget target) override;

private:
    DesktopShell& shell_;
    DesktopPlaces places_;
};

}  // namespace orvoca
