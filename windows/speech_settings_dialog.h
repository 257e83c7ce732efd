// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// 语音设置: microphone, model folders per language, what was found, rejection strictness.

#include <QDialog>

#include "platform/dialogs.h"
#include "platform/settings.h"
#include "platform/speech_setup_check.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QSlider;

namespace orvoca {

class SpeechSettingsDialog final : public QDialog {
    Q_OBJECT
public:
    SpeechSettingsDialog(Settings& settings, const SpeechSetupCheck& check, Dialogs& dialogs,
                         QWidget* parent = nullptr);
    // Writes the choices to the settings (OK does this); false, with nothing written, when a
    // model folder named does not exist (the user has been told).
    bool save();

private:
    void showWhatWasFound();
    void fillMicrophones();
    // Says which folder is missing; true when each named folder is there.
    bool foldersExist();
    QLineEdit* folderRow(const QString& objectName, const QString& value);

    Settings& settings_;
    const SpeechSetupCheck& check_;
    Dialogs& dialogs_;
    bool microphoneFound_ = false;
    QComboBox* microphone_;
    QLineEdit* englishFolder_;
    QLineEdit* mandarinFolder_;
    QSlider* strictness_;
    QLabel* found_;
};

// Opens the speech settings modally; true when the user saved them.
bool openSpeechSettings(Settings& settings, const SpeechSetupCheck& check, Dialogs& dialogs,
                        QWidget* parent = nullptr);

}  // namespace orvoca
