// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// schemeeditor LANG NAME: one scheme in the editor window "系统设置" with its helper windows and
// its own command dispatcher, no recognizer and no settings.

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "commands/automation_binding.h"
#include "commands/builtin_runner.h"
#include "commands/text_entry.h"
#include "platform/clipboard.h"
#include "platform/desktop_shell.h"
#include "platform/dialogs.h"
#include "schemes/data_paths.h"

namespace orvoca {

struct SchemeEditorPlatform {
    Clipboard& clipboard;
    DesktopShell& desktopShell;
    Hyperlink& hyperlink;
    Dialogs& dialogs;
    std::function<std::unique_ptr<BuiltInRunner>(const AutomationBinding&)> makeBuiltIns;
    // How txt_ text reaches the active window when an entry is tried.
    TextRoute textRoute = TextRoute::Clipboard;
};

// The usage message for a command line without exactly two arguments.
extern const char* const kSchemeEditorUsage;

// Runs the editor until its window is closed; the exit code (always 0). Without exactly two
// arguments it only says how it is started; a scheme that cannot be opened is said, and the
// window opens empty.
int runSchemeEditor(const std::vector<std::string>& arguments, const DataPaths& paths,
                    const SchemeEditorPlatform& platform);

}  // namespace orvoca
