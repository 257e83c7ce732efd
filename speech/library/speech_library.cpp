// SPDX-License-Identifier: GPL-3.0-or-later
// The entry points of the speech back ends' library (platform/speech_library.h).

#include "platform/speech_library.h"

#include "reader/voice/espeak_text_to_speech.h"
#include "speech/pocketsphinx/pocketsphinx_recognizer.h"

extern "C" __attribute__((visibility("default"))) orvoca::SpeechRecognizer*
orvoca_new_speech_recognizer(orvoca::Settings& settings, orvoca::SpeechWindows& windows) {
    return new orvoca::PocketSphinxRecognizer(settings, &windows);
}

extern "C" __attribute__((visibility("default"))) orvoca::TextToSpeechVoice*
orvoca_new_text_to_speech_voice() {
    return new orvoca::speech::EspeakTextToSpeech;
}

// The types the program calls them through.
static_assert(std::is_same_v<decltype(&orvoca_new_speech_recognizer), orvoca::NewSpeechRecognizer>);
static_assert(
    std::is_same_v<decltype(&orvoca_new_text_to_speech_voice), orvoca::NewTextToSpeechVoice>);
