// SPDX-License-Identifier: GPL-3.0-or-later
// Voice training: the recognizer's training dialog, paused around it.

#include "core/voice_control.h"

namespace orvoca {

void VoiceControl::voiceTraining() {
    whilePaused([this] { trainWithDialog(); });
}

void VoiceControl::trainWithDialog() {
    if (services_.recognizer.showTrainingDialog()) return;
    // Not set up: set it up as a start does, train, and never leave control running afterwards.
    // The check listens for the phrases a start would give, in every mode: dictation may not be
    // installed for the language, and the user tries the microphone with known phrases.
    if (!startRecognizer()) return;
    services_.recognizer.setPhraseList(phraseList());
    markStarted();
    services_.recognizer.showTrainingDialog();
    stopControl();
}

}  // namespace orvoca
