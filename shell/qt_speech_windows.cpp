// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/qt_speech_windows.h"

#include <QApplication>

#include "shell/speech_users_dialog.h"
#include "shell/voice_training_dialog.h"

namespace orvoca {

void QtSpeechWindows::showTraining(VoiceTraining& training) {
    VoiceTrainingDialog dialog(training, QApplication::activeWindow());
    dialog.exec();
}

void QtSpeechWindows::showUsers(SpeechUserList& users, const SpeechSetupCheck& check) {
    SpeechUsersDialog dialog(users, check, dialogs_, QApplication::activeWindow());
    dialog.exec();
}

}  // namespace orvoca
