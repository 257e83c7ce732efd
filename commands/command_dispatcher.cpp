// SPDX-License-Identifier: GPL-3.0-or-later
#include "commands/command_dispatcher.h"

#include "commands/mouse_click.h"
#include "commands/paste.h"
#include "platform/text.h"
#include "schemes/command_type.h"

namespace orvoca {

void CommandDispatcher::executeCommand(std::string_view commandText) const {
    execute(commandText, 0);
}

void CommandDispatcher::execute(std::string_view commandText, int batchDepth) const {
    // A command never stops its caller, and a failing batch line never stops the batch.
    try {
        const std::string body = commandBody(commandText);
        switch (commandTypeOf(commandText)) {
            case CommandType::OpenFile:
                openPath(body);
                break;
            case CommandType::BrowseWeb:
                services_.hyperlink.open(LinkKind::WebAddress, body);
                break;
            case CommandType::SimulateKeyboard:
                if (!body.empty()) services_.automation.send(body);
                break;
            case CommandType::SimulateMouse:
                clickMouse(body, services_.automation);
                break;
            case CommandType::BuiltIn:
                services_.builtIns.runBuiltIn(body);
                break;
            case CommandType::PasteText:
                pasteText(body);
                break;
            case CommandType::Batch:
                runBatch(body, batchDepth);
                break;
            case CommandType::Unrecognised:
                break;
        }
    } catch (...) {
    }
}

void CommandDispatcher::openPath(const std::string& path) const {
    // A relative path names a file of the program folder, whatever the working folder is.
    if (path.empty() || pathFromUtf8(path).is_absolute()) {
        services_.shell.open(path);
        return;
    }
    services_.shell.open(utf8FromPath(services_.paths.programFolder() / pathFromUtf8(path)));
}

void CommandDispatcher::pasteText(const std::string& text) const {
    pasteIntoActiveWindow(services_.automation, services_.clipboard, text,
                          AfterPaste::RestoreFormerText);
}

void CommandDispatcher::runBatch(const std::string& name, int batchDepth) const {
    // A batch name is a file name in the batch folder, never a path that leads out of it.
    const auto file = services_.paths.batchFile(name);
    if (file.empty() || batchDepth >= kBatchNestingLimit) return;
    const auto text = readDataTextFile(file);
    if (!text) return;  // missing, a folder or unreadable: the command ends here
    for (const std::string& line : splitLines(*text)) execute(line, batchDepth + 1);
}

}  // namespace orvoca
