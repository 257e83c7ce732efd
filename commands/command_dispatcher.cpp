// SPDX-License-Identifier: GPL-3.0-or-later
#include "commands/command_dispatcher.h"

#include <deque>
#include <string>
#include <vector>

#include "commands/missing_program.h"
#include "commands/mouse_click.h"
#include "commands/text_entry.h"
#include "platform/text.h"
#include "schemes/command_type.h"

namespace orvoca {
namespace {

// The lines of one batch, or the one command text a run starts with, and how many batches they
// run inside.
struct Frame {
    std::vector<std::string> lines;
    std::size_t next = 0;
    int depth = 0;
};

// One command given to executeCommand, with the batches it runs, innermost last.
struct Run {
    std::vector<Frame> frames;
    int batchLinesLeft = kBatchLinesPerRunLimit;
};

std::string cutBatchMessage(const std::string& commandText) {
    return "批处理“" + commandBody(commandText) + "”要执行的命令超过" +
           std::to_string(kBatchLinesPerRunLimit) + "条，已经停止，其余的命令没有执行。";
}

}  // namespace

struct CommandDispatcher::Runs : std::enable_shared_from_this<Runs> {
    explicit Runs(CommandServices services) : services(services) {}

    void add(std::string_view commandText);
    // Carries out the next line of the oldest run, then posts the next step while lines wait.
    void step();
    // The next line of the run, with the depth it runs at; nullptr when the run is over.
    const std::string* nextLine(Run& run, int& depth);
    void carryOut(const std::string& commandText, Run& run, int depth);
    void openPath(const std::string& path) const;
    void pasteText(const std::string& text) const;
    void pushBatch(const std::string& name, Run& run, int depth) const;

    CommandServices services;
    std::deque<Run> waiting;
    // A step is running or posted: a new command waits its turn.
    bool stepping = false;
};

CommandDispatcher::CommandDispatcher(CommandServices services)
    : runs_(std::make_shared<Runs>(services)) {}

CommandDispatcher::~CommandDispatcher() = default;

void CommandDispatcher::executeCommand(std::string_view commandText) const {
    runs_->add(commandText);
}

void CommandDispatcher::Runs::add(std::string_view commandText) {
    waiting.push_back(Run{{Frame{{std::string(commandText)}}}});
    if (stepping) return;
    stepping = true;
    step();
}

void CommandDispatcher::Runs::step() {
    // References into the deque outlive commands added meanwhile (only push_back happens).
    Run& run = waiting.front();
    int depth = 0;
    if (const std::string* line = nextLine(run, depth)) {
        if (depth > 0 && run.batchLinesLeft == 0) {
            const std::string outermost = run.frames.front().lines.front();
            run.frames.clear();
            services.dialogs.message(cutBatchMessage(outermost), "批处理", MessageButtons::Ok,
                                     MessageIcon::Warning);
        } else {
            if (depth > 0) --run.batchLinesLeft;
            const std::string commandText = *line;  // the frames may grow while it runs
            carryOut(commandText, run, depth);
        }
    }
    int unused = 0;
    if (!nextLine(run, unused)) waiting.pop_front();
    if (waiting.empty()) {
        stepping = false;
        return;
    }
    services.steps.post([runs = weak_from_this()] {
        if (const auto alive = runs.lock()) alive->step();
    });
}

const std::string* CommandDispatcher::Runs::nextLine(Run& run, int& depth) {
    while (!run.frames.empty() && run.frames.back().next == run.frames.back().lines.size()) {
        run.frames.pop_back();
    }
    if (run.frames.empty()) return nullptr;
    Frame& frame = run.frames.back();
    depth = frame.depth;
    return &frame.lines[frame.next];
}

void CommandDispatcher::Runs::carryOut(const std::string& commandText, Run& run, int depth) {
    ++run.frames.back().next;
    // A command never stops its caller, and a failing batch line never stops the batch.
    try {
        const std::string body = commandBody(commandText);
        switch (commandTypeOf(commandText)) {
            case CommandType::OpenFile:
                openPath(body);
                break;
            case CommandType::BrowseWeb:
                if (!body.empty() && !services.hyperlink.open(LinkKind::WebAddress, body))
                    services.dialogs.message(linkNotOpenedMessage(LinkKind::WebAddress, body), "");
                break;
            case CommandType::SimulateKeyboard:
                if (!body.empty()) services.automation.send(body);
                break;
            case CommandType::SimulateMouse:
                clickMouse(body, services.automation);
                break;
            case CommandType::BuiltIn:
                services.builtIns.runBuiltIn(body);
                break;
            case CommandType::PasteText:
                pasteText(body);
                break;
            case CommandType::Batch:
                pushBatch(body, run, depth);
                break;
            case CommandType::Unrecognised:
                break;
        }
    } catch (...) {
    }
}

void CommandDispatcher::Runs::openPath(const std::string& path) const {
    // A relative path names a file of the program folder, whatever the working folder is.
    if (path.empty() || pathFromUtf8(path).is_absolute()) {
        services.shell.open(path);
        return;
    }
    services.shell.open(utf8FromPath(services.paths.programFolder() / pathFromUtf8(path)));
}

void CommandDispatcher::Runs::pasteText(const std::string& text) const {
    enterText(services.automation, services.clipboard, services.textRoute, text,
              AfterPaste::RestoreFormerText);
}

void CommandDispatcher::Runs::pushBatch(const std::string& name, Run& run, int depth) const {
    // A batch name is a file name in the batch folder, never a path that leads out of it.
    const auto file = services.paths.batchFile(name);
    if (file.empty() || depth >= kBatchNestingLimit) return;
    const auto text = readDataTextFile(file);
    if (!text) return;  // missing, a folder or unreadable: the command ends here
    run.frames.push_back(Frame{splitLines(*text), 0, depth + 1});
}

}  // namespace orvoca
