// SPDX-License-Identifier: GPL-3.0-or-later
// The speech library's entry point (platform/speech_library.h) with a recognizer the test reaches
// through orvoca_test_recognizer().

#include "platform/fake/fake_recognizer.h"
#include "platform/speech_library.h"

namespace {
orvoca::FakeRecognizer* made = nullptr;
}

extern "C" orvoca::SpeechRecognizer* orvoca_new_speech_recognizer(orvoca::Settings&,
                                                                  orvoca::SpeechWindows&) {
    made = new orvoca::FakeRecognizer;
    return made;
}

// The recognizer made last (gone with the recognizer that loaded the library).
extern "C" orvoca::FakeRecognizer* orvoca_test_recognizer() {
    return made;
}
