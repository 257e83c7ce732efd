// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// executeCommand: carries out one command text. Throws nothing; says only when a batch is cut.

#include <filesystem>
#include <memory>
#include <string_view>

#include "commands/automation_binding.h"
#include "commands/builtin_runner.h"
#include "commands/text_entry.h"
#include "platform/clipboard.h"
#include "platform/desktop_shell.h"
#include "platform/dialogs.h"
#include "platform/step_scheduler.h"
#include "schemes/data_paths.h"

namespace orvoca {

// How many batches may run inside one another; a "bat_" line deeper than this runs nothing, so
// a batch that runs itself, directly or through others, ends.
inline constexpr int kBatchNestingLimit = 16;
// How many batch lines one command may run in all, those of nested batches included: depth alone
// lets a few lines that each run their own batch twice fan out into tens of thousands.
inline constexpr int kBatchLinesPerRunLimit = 1000;

struct CommandServices {
    const AutomationBinding& automation;
    Clipboard& clipboard;
    DesktopShell& shell;
    Hyperlink& hyperlink;
    BuiltInRunner& builtIns;
    // The program folder (relative "exe_" paths) and the batch folder.
    DataPaths paths;
    // Batch lines run one step at a time; a batch cut at the limit is said here.
    StepScheduler& steps;
    Dialogs& dialogs;
    // How txt_ text reaches the active window.
    TextRoute textRoute = TextRoute::Clipboard;
};

class CommandDispatcher {
public:
    explicit CommandDispatcher(CommandServices services);
    // Batch lines that have not run by then never run.
    ~CommandDispatcher();
    CommandDispatcher(const CommandDispatcher&) = delete;
    CommandDispatcher& operator=(const CommandDispatcher&) = delete;

    // A command that is no batch runs before this returns, unless a batch is still running: then
    // it runs after that batch. A batch's lines run one at a time in later steps, so that the
    // interface stays responsive while it runs.
    void executeCommand(std::string_view commandText) const;

private:
    struct Runs;
    // Shared with the waiting steps, which do nothing once the dispatcher is gone.
    std::shared_ptr<Runs> runs_;
};

}  // namespace orvoca
