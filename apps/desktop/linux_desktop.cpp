// SPDX-License-Identifier: GPL-3.0-or-later
#include "apps/desktop/linux_desktop.h"

#include "platform/linux/os/window_system_choice.h"
#include "platform/program_folder.h"
#include "platform/recorder_library.h"

namespace orvoca {

// Builds the services for one desktop session and hands them to the built-in commands. Members are
// initialized in the order the struct declares them, so desktopShell must stay declared before
// systemTargets and power, and power before powerCountdown: each later one is constructed from the
// earlier one.
LinuxDesktop::LinuxDesktop(Dialogs& dialogs)
    : dialogs(dialogs),
      textRoute(onWaylandSession() ? TextRoute::AutomationKeys : TextRoute::Clipboard),
      systemTargets(desktopShell, userDesktopPlaces()),
      recorder(runningProgramFolder() / kRecorderLibraryFileName, dialogs),
      power(desktopShell),
      powerCountdown(power) {}

std::unique_ptr<BuiltInRunner> LinuxDesktop::makeBuiltIns(const AutomationBinding& automation) {
    return std::make_unique<BuiltInCommands>(BuiltInServices{automation, systemTargets, hyperlink,
                                                             dialogs, desktopFolder, screen,
                                                             recorder, powerCountdown});
}

}  // namespace orvoca
