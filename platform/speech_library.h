// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The speech back end (PocketSphinx) as a library of its own in the program folder, loaded by
// file name once the window is up: linked into the program, PocketSphinx and the libraries it
// needs would be loaded before main().

#include "platform/settings.h"
#include "platform/speech_recognizer.h"
#include "platform/speech_windows.h"

namespace orvoca {

inline constexpr const char* kSpeechLibraryFileName = "liborvoca-speech.so";
// Its entry point: a new recognizer, owned by the caller, that opens its windows through
// `windows`. It lives no longer than the library stays loaded.
inline constexpr const char* kNewSpeechRecognizerName = "orvoca_new_speech_recognizer";
using NewSpeechRecognizer = SpeechRecognizer* (*)(Settings& settings, SpeechWindows& windows);

}  // namespace orvoca
