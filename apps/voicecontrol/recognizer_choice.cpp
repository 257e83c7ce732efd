// SPDX-License-Identifier: GPL-3.0-or-later
#include "apps/voicecontrol/recognizer_choice.h"

#include "speech/text/text_recognizer.h"
#if ORVOCA_HAVE_POCKETSPHINX
#include "speech/pocketsphinx/pocketsphinx_recognizer.h"
#endif

namespace orvoca {

std::unique_ptr<SpeechRecognizer> chooseRecognizer(Settings& settings,
                                                   [[maybe_unused]] SpeechWindows& windows) {
#if ORVOCA_HAVE_POCKETSPHINX
    if (settings.value(Setting::Recognizer) != "text") {
        return std::make_unique<PocketSphinxRecognizer>(settings, &windows);
    }
#endif
    return std::make_unique<TextRecognizer>(settings);
}

}  // namespace orvoca
