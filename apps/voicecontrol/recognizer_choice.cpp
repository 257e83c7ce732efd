// SPDX-License-Identifier: GPL-3.0-or-later
#include "apps/voicecontrol/recognizer_choice.h"

#include "platform/linux/qt/text_recognizer.h"
#if ORVOCA_HAVE_POCKETSPHINX
#include "platform/linux/speech/pocketsphinx_recognizer.h"
#endif

namespace orvoca {

// Picks the recognizer by build and setting: with PocketSphinx compiled in, every value except
// "text" selects it; without it, TextRecognizer is used whatever the setting says.
std::unique_ptr<SpeechRecognizer> chooseRecognizer(Settings& settings,
                                                   [[maybe_unused]] Dialogs& dialogs) {
#if ORVOCA_HAVE_POCKETSPHINX
    if (settings.value(Setting::Recognizer) != "text") {
        return std::make_unique<PocketSphinxRecognizer>(settings, &dialogs);
    }
#endif
    return std::make_unique<TextRecognizer>(settings);
}

}  // namespace orvoca
