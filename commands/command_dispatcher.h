// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// executeCommand: carries out one command text. Reports nothing, throws nothing.

#include <filesystem>
#include <string_view>

#include "commands/automation_binding.h"
#include "commands/builtin_runner.h"
#include "platform/clipboard.h"
#include "platform/desktop_shell.h"
#include "schemes/data_paths.h"

namespace orvoca {

// How many batches may run inside one another; a "bat_" line deeper than this runs nothing, so
// a batch that runs itself, directly or through others, ends.
inline constexpr int kBatchNestingLimit = 16;

struct CommandServices {
    const AutomationBinding& automation;
    Clipboard& clipboard;
    DesktopShell& shell;
    Hyperlink& hyperlink;
    BuiltInRunner& builtIns;
    // The program folder (relative "exe_" paths) and the batch folder.
    DataPaths paths;
};

class CommandDispatcher {
public:
    explicit CommandDispatcher(CommandServices services) : services_(services) {}
    void executeCommand(std::string_view commandText) const;

private:
    // batchDepth: how many batches the command runs inside.
    void execute(std::string_view commandText, int batchDepth) const;
    void openPath(const std::string& path) const;
    void pasteText(const std::string& text) const;
    void runBatch(const std::string& name, int batchDepth) const;

    CommandServices services_;
};

}  // namespace orvoca
