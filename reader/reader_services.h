// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the reader windows work with. Each window makes its own voice when it opens.

#include "platform/dialogs.h"
#include "platform/settings.h"
#include "platform/text_file_menu.h"
#include "platform/text_to_speech.h"

namespace orvoca {

struct ReaderServices {
    Settings& settings;
    Dialogs& dialogs;
    TextFileMenu& textFileMenu;
    TextToSpeechFactory newVoice;
};

}  // namespace orvoca
