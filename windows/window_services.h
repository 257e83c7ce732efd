// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the windows of voicecontrol work with; VoicecontrolProgram makes them.

#include <functional>

#include "commands/command_dispatcher.h"
#include "core/voice_control.h"
#include "editor/editor_aids.h"
#include "platform/desktop_shell.h"
#include "platform/dialogs.h"
#include "platform/http_client.h"
#include "platform/session_autostart.h"
#include "platform/settings.h"
#include "platform/speech_recognizer.h"
#include "schemes/scheme_store.h"

class QWidget;

namespace orvoca {

struct WindowServices {
    VoiceControl& voiceControl;
    SchemeStore& store;
    SpeechRecognizer& recognizer;
    Settings& settings;
    Dialogs& dialogs;
    Hyperlink& hyperlink;
    DesktopShell& desktopShell;
    HttpClient& http;
    const CommandDispatcher& dispatcher;
    EditorAids& editorAids;
    SessionAutostart& autostart;
    // The text reader's window lives beside these windows; main() says how "语音朗读" opens it.
    std::function<void(QWidget& parent)> openReaderWindow;
};

}  // namespace orvoca
