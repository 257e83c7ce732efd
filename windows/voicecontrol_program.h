// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The object graph of voicecontrol, wired once for main() and the window tests: the core's
// parts, the main window as the core's view, the core, and the services the windows work with.

#include <functional>
#include <optional>

#include "core/core_assembly.h"
#include "core/mouse_grid.h"
#include "editor/editor_aids.h"
#include "platform/active_window_watch.h"
#include "platform/dialogs.h"
#include "platform/http_client.h"
#include "platform/linux/qt/qt_step_scheduler.h"
#include "platform/session_autostart.h"
#include "platform/speech_recognizer.h"
#include "windows/main_window.h"
#include "windows/mouse_grid_window.h"
#include "windows/window_services.h"

namespace orvoca {

struct ProgramServices {
    SpeechRecognizer& recognizer;
    Clipboard& clipboard;
    DesktopShell& desktopShell;
    Hyperlink& hyperlink;
    Settings& settings;
    Dialogs& dialogs;
    HttpClient& http;
    EditorAids& editorAids;
    PointerInput& pointer;
    ActiveWindowWatch& activeWindow;
    SessionAutostart& autostart;
    std::function<void(QWidget& parent)> openReaderWindow;
    // How txt_ and dictated text reach the active window.
    TextRoute textRoute = TextRoute::Clipboard;
};

class VoicecontrolProgram {
public:
    VoicecontrolProgram(const std::filesystem::path& programFolder, const ProgramServices& platform,
                        const BuiltInsFactory& makeBuiltIns);
    ~VoicecontrolProgram();
    VoicecontrolProgram(const VoicecontrolProgram&) = delete;
    VoicecontrolProgram& operator=(const VoicecontrolProgram&) = delete;

    WindowServices services();

    const ProgramServices platform;
    QtStepScheduler steps;
    CoreAssembly core;
    MouseGridWindow gridWindow;
    MouseGrid mouseGrid;

private:
    // Made by the main window, its view, as the window's first step.
    std::optional<VoiceControl> voiceControl_;

public:
    MainWindow window;
    VoiceControl& control;
};

}  // namespace orvoca
