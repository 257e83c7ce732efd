// SPDX-License-Identifier: GPL-3.0-or-later
// The entry point of the speech back end's library (platform/speech_library.h).

#include "platform/speech_library.h"

#include "speech/pocketsphinx/pocketsphinx_recognizer.h"

extern "C" __attribute__((visibility("default"))) orvoca::SpeechRecognizer*
orvoca_new_speech_recognizer(orvoca::Settings& settings, orvoca::SpeechWindows& windows) {
    return new orvoca::PocketSphinxRecognizer(settings, &windows);
}

// The type the program calls it through.
static_assert(std::is_same_v<decltype(&orvoca_new_speech_recognizer), orvoca::NewSpeechRecognizer>);
