// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Speech settings: microphone, model folders per language, what was found, rejection strictness.

#include <QDialog>

#include "platform/settings.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QSlider;

namespace orvoca::speech {

class SpeechSettingsDialog final : public QDialog {
    Q_OBJECT
public:
    explicit SpeechSettingsDialog(Settings& settings, QWidget* parent = nullptr);
    // Writes the choices to the settings (OK does this).
    void save();

private:
    void showWhatWasFound();
    QLineEdit* folderRow(const QString& objectName, const QString& value);

    Settings& settings_;
    QComboBox* microphone_;
    QLineEdit* englishFolder_;
    QLineEdit* mandarinFolder_;
    QSlider* threshold_;
    QLabel* found_;
};

// Opens the speech settings modally; true when the user saved them.
bool openSpeechSettings(Settings& settings, QWidget* parent = nullptr);

}  // namespace orvoca::speech
