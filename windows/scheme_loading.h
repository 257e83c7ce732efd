// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Making a scheme the current one: from the loader dialog and from the start-up setting "load".

#include <string>
#include <string_view>

#include "core/voice_control.h"
#include "platform/dialogs.h"
#include "platform/settings.h"
#include "schemes/scheme_store.h"

namespace orvoca {

struct SchemeLoaderServices {
    VoiceControl& voiceControl;
    SchemeStore& store;
    Settings& settings;
    Dialogs& dialogs;
};

// "中文:" or "英文:", the prefix of a start-up setting in that language.
std::string_view languagePrefix(RecognitionLanguage language);

// A scheme of the current language becomes the current scheme; a running control restarts so
// that the recognizer gets its phrases. False (and no scheme loaded) when it cannot be opened.
bool loadScheme(const SchemeLoaderServices& services, const std::string& name);

// The start-up setting's scheme, loaded in its language for this run; on failure the language
// goes back to what it was. True when a scheme was loaded.
bool loadStartupScheme(const SchemeLoaderServices& services, const std::string& loadValue);

}  // namespace orvoca
