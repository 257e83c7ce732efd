// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// 语音训练: the user reads the prompts one at a time (each is taken when the user stops
// speaking), then the model is adapted in the background with a progress bar. The training
// itself runs in the speech back end; this window shows it.

#include <QDialog>
#include <string>

#include "platform/voice_training.h"

class QLabel;
class QProgressBar;
class QPushButton;

namespace orvoca {

class VoiceTrainingDialog final : public QDialog {
    Q_OBJECT
public:
    explicit VoiceTrainingDialog(VoiceTraining& training, QWidget* parent = nullptr);
    ~VoiceTrainingDialog() override;

    void reject() override;

signals:
    // The adaptation has been installed.
    void adapted();

private:
    void rerecord();
    void showPrompt();
    void showAdaptation();
    void finish(TrainingOutcome outcome, const std::string& message);

    VoiceTraining& training_;
    QLabel* number_;
    QLabel* prompt_;
    QLabel* state_;
    QProgressBar* level_;
    QProgressBar* progress_;
    QPushButton* rerecord_;
    QPushButton* cancel_;
};

}  // namespace orvoca
