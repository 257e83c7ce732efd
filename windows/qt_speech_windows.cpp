// SPDX-License-Identifier: GPL-3.0-or-later
#include "windows/qt_speech_windows.h"

#include <QApplication>

#include "windows/speech_users_dialog.h"
#include "windows/voice_training_dialog.h"

namespace orvoca {

// Runs each speech window as a modal dialog on the stack, so the call returns only after the
// window has closed and the references passed in are needed no longer.
void QtSpeechWindows::showTraining(VoiceTraining& training) {
    VoiceTrainingDialog dialog(training, QApplication::activeWindow());
    dialog.exec();
}

void QtSpeechWindows::showUsers(SpeechUserList& users, const SpeechSetupCheck& check) {
    SpeechUsersDialog dialog(users, check, dialogs_, QApplication::activeWindow());
    dialog.exec();
}

}  // namespace orvoca
