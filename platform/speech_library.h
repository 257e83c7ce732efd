// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The speech back ends (PocketSphinx listening, espeak-ng speaking) as a library of its own in the
// program folder, loaded by file name when first needed: linked into the program, they and the
// libraries they need would be loaded before main(). One library for both, because espeak-ng
// keeps one state per process and its guard must exist once.

#include "platform/settings.h"
#include "platform/speech_recognizer.h"
#include "platform/speech_windows.h"
#include "platform/text_to_speech.h"

namespace orvoca {

inline constexpr const char* kSpeechLibraryFileName = "liborvoca-speech.so";
// Its entry point: a new recognizer, owned by the caller, that opens its windows through
// `windows`. It lives no longer than the library stays loaded.
inline constexpr const char* kNewSpeechRecognizerName = "orvoca_new_speech_recognizer";
using NewSpeechRecognizer = SpeechRecognizer* (*)(Settings& settings, SpeechWindows& windows);
// And a new voice, owned by the caller.
inline constexpr const char* kNewTextToSpeechVoiceName = "orvoca_new_text_to_speech_voice";
using NewTextToSpeechVoice = TextToSpeechVoice* (*)();

}  // namespace orvoca
