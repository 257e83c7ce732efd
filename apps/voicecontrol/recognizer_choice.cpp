// SPDX-License-Identifier: GPL-3.0-or-later
#include "apps/voicecontrol/recognizer_choice.h"

#include "speech/text/text_recognizer.h"
#if ORVOCA_HAVE_POCKETSPHINX
#include "apps/speech_loading/late_recognizer.h"
#include "platform/speech_library.h"
#endif

namespace orvoca {

// Decides between typed phrases and the speech library, first by how the program was built, then
// by the setting. Without ORVOCA_HAVE_POCKETSPHINX the setting is not read, and windows and
// programFolder go unused.
std::unique_ptr<SpeechRecognizer> chooseRecognizer(
    Settings& settings, [[maybe_unused]] SpeechWindows& windows,
    [[maybe_unused]] const std::filesystem::path& programFolder) {
#if ORVOCA_HAVE_POCKETSPHINX
    // Any value other than exactly "text" selects the library.
    if (settings.value(Setting::Recognizer) != "text") {
        return std::make_unique<LateRecognizer>(programFolder / kSpeechLibraryFileName, settings,
                                                windows);
    }
#endif
    return std::make_unique<TextRecognizer>(settings);
}

}  // namespace orvoca
