// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The desktop services both programs carry out commands with: clipboard, the way text reaches
// other programs, shell, hyperlink, the desktop's equivalents of the built-in targets, screen,
// recording and power (after a countdown).

#include <memory>

#include "apps/desktop/late_sound_recorder.h"
#include "commands/automation_binding.h"
#include "commands/builtin_commands.h"
#include "commands/text_entry.h"
#include "platform/linux/os/desktop_equivalents.h"
#include "platform/linux/os/logind_power_control.h"
#include "platform/linux/os/xdg_user_dirs.h"
#include "platform/linux/qt/qt_clipboard.h"
#include "platform/linux/qt/qt_desktop_shell.h"
#include "platform/linux/qt/qt_hyperlink.h"
#include "platform/linux/qt/qt_screen_capture.h"
#include "windows/power_countdown.h"

namespace orvoca {

class Dialogs;

struct LinuxDesktop {
    explicit LinuxDesktop(Dialogs& dialogs);
    LinuxDesktop(const LinuxDesktop&) = delete;
    LinuxDesktop& operator=(const LinuxDesktop&) = delete;

    // The built-in commands over these services, once the automation library is bound.
    std::unique_ptr<BuiltInRunner> makeBuiltIns(const AutomationBinding& automation);

    Dialogs& dialogs;
    QtClipboard clipboard;
    // On a Wayland session through the automation library's route to the compositor.
    const TextRoute textRoute;
    QtDesktopShell desktopShell;
    QtHyperlink hyperlink;
    DesktopEquivalents systemTargets;
    XdgDesktopFolder desktopFolder;
    QtScreenCapture screen;
    // Qt Multimedia only once a recording starts.
    LateSoundRecorder recorder;
    LogindPowerControl power;
    // What the built-in commands reach: the power actions after their countdown.
    PowerCountdown powerCountdown;
};

}  // namespace orvoca
