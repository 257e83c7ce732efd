// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the scheme editor window works with, in voicecontrol and in schemeeditor alike.

#include <functional>
#include <string>

#include "commands/command_dispatcher.h"
#include "editor/editor_aids.h"
#include "platform/dialogs.h"
#include "schemes/scheme_store.h"

namespace orvoca {

struct SchemeEditorServices {
    SchemeStore& store;
    const CommandDispatcher& dispatcher;
    Dialogs& dialogs;
    EditorAids& aids;
    // Called after every refill of the list: voicecontrol hands the scheme's phrases to a running
    // recognizer here; schemeeditor has no recognizer and leaves it empty.
    std::function<void()> phraseListFollows;
};

// The scheme the window edits: the store's open scheme, its name and language code.
struct EditedScheme {
    std::string languageCode;  // "0" Chinese; every other code English
    std::string name;
    // The caption while no scheme is open ("编辑方案" in voicecontrol, "系统设置" in schemeeditor).
    std::string captionWithoutScheme;
};

}  // namespace orvoca
