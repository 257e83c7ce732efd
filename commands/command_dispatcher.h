#pragma once
// executeCommand: carries out one command text. Reports nothing, throws nothing.

#include <filesystem>
#include <string_view>

#include "commands/automation_binding.h"
#include "commands/builtin_runner.h"
#include "platform/clipboard.h"
#include "platform/desktop_shell.h"

namespace orvoca {

struct CommandServices {
    const AutomationBinding& automation;
    Clipboard& clipboard;
    DesktopShell& shell;
    Hyperlink& hyperlink;
    BuiltInRunner& builtIns;
    std::filesystem::path batchFolder;
};

class CommandDispatcher {
public:
    explicit CommandDispatcher(CommandServices services) : services_(services) {}
    void executeCommand(std::string_view commandText) const;

private:
    CommandServices services_;
};

}  // namespace orvoca
