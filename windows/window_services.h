// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the windows of voicecontrol work with; the core and the store live in main().

#include "commands/command_dispatcher.h"
#include "core/voice_control.h"
#include "editor/editor_aids.h"
#include "platform/desktop_shell.h"
#include "platform/dialogs.h"
#include "platform/http_client.h"
#include "platform/settings.h"
#include "platform/speech_recognizer.h"
#include "schemes/scheme_store.h"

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
};

}  // namespace orvoca
