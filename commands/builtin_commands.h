// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The built-in commands, by their exact names (commands/builtin_names.h).

#include <string>

#include "commands/automation_binding.h"
#include "commands/builtin_runner.h"
#include "platform/desktop_folder.h"
#include "platform/desktop_shell.h"
#include "platform/dialogs.h"
#include "platform/power_control.h"
#include "platform/screen_capture.h"
#include "platform/sound_recorder.h"
#include "platform/system_targets.h"

namespace orvoca {

struct BuiltInServices {
    const AutomationBinding& automation;
    SystemTargets& systemTargets;
    Hyperlink& hyperlink;
    Dialogs& dialogs;
    const DesktopFolder& desktop;
    ScreenCapture& screen;
    SoundRecorder& recorder;
    PowerControl& power;
};

class BuiltInCommands final : public BuiltInRunner {
public:
    explicit BuiltInCommands(BuiltInServices services) : services_(services) {}
    // Runs on the caller's thread; reports nothing. Any name but the listed ones does nothing.
    void runBuiltIn(const std::string& name) override;

    // The title "隐藏当前窗口" hid last, until "显示最后一个隐藏窗口" shows it again.
    const std::string& lastHiddenTitle() const { return lastHiddenTitle_; }

private:
    struct Actions;
    BuiltInServices services_;
    std::string lastHiddenTitle_;
};

}  // namespace orvoca
