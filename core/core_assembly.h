// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The parts behind the voice control core, wired once for the program and its tests: the scheme
// store and automation library of a program folder, the built-in commands and the dispatcher.

#include <filesystem>
#include <functional>
#include <memory>

#include "commands/automation_binding.h"
#include "commands/builtin_runner.h"
#include "commands/command_dispatcher.h"
#include "commands/text_entry.h"
#include "core/program_schemes.h"
#include "core/voice_control.h"
#include "platform/clipboard.h"
#include "platform/desktop_shell.h"
#include "platform/dialogs.h"
#include "platform/settings.h"
#include "platform/step_scheduler.h"
#include "schemes/data_paths.h"
#include "schemes/scheme_store.h"

namespace orvoca {

// The outside services the core's parts use.
struct CoreServices {
    Clipboard& clipboard;
    DesktopShell& desktopShell;
    Hyperlink& hyperlink;
    Settings& settings;
    StepScheduler& steps;
    Dialogs& dialogs;
    // How txt_ and dictated text reach the active window.
    TextRoute textRoute = TextRoute::Clipboard;
};

// The built-in commands, made once the automation library is bound.
using BuiltInsFactory = std::function<std::unique_ptr<BuiltInRunner>(const AutomationBinding&)>;

class CoreAssembly {
public:
    CoreAssembly(const std::filesystem::path& programFolder, const CoreServices& platform,
                 const BuiltInsFactory& makeBuiltIns);
    CoreAssembly(const CoreAssembly&) = delete;
    CoreAssembly& operator=(const CoreAssembly&) = delete;

    // What a core listening to this recognizer and showing its state in this view works with.
    VoiceControlServices services(SpeechRecognizer& recognizer, VoiceControlView& view);

    const CoreServices platform;
    const DataPaths paths;
    SchemeStore store;
    ProgramSchemes programSchemes;
    RecognitionHistory history;
    AutomationBinding automation;
    const std::unique_ptr<BuiltInRunner> builtIns;
    CommandDispatcher dispatcher;
};

}  // namespace orvoca
