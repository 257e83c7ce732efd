// SPDX-License-Identifier: GPL-3.0-or-later
// Voice training: the recognizer's training dialog, paused around it.

#include "core/status_texts.h"
#include "core/voice_control.h"

namespace orvoca {

void VoiceControl::voiceTraining() {
    if (state_.paused) {
        trainWithDialog();
        return;
    }
    // Phrases spoken while training are not commands.
    state_.paused = true;
    services_.view.showRecognitionState(status::kPaused);
    trainWithDialog();
    state_.paused = false;
    services_.view.showRecognitionState(status::kIdle);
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
