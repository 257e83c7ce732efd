// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// 语音训练: the user reads the prompts one at a time (each is taken when the user stops
// speaking), then the model is adapted to the recordings in the background. Cancelling or a
// failure leaves the earlier adaptation and recordings as they were.

#include <QDialog>
#include <atomic>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/linux/speech/audio_source.h"
#include "platform/linux/speech/speech_models.h"

class QLabel;
class QProgressBar;
class QPushButton;
class QThread;

namespace orvoca::speech {

struct TrainingPlan {
    std::vector<std::string> prompts;
    LanguageSetup setup;
    std::filesystem::path folder;  // the user's adaptation folder for the language
    std::function<std::unique_ptr<AudioSource>(std::string& problem)> openSource;
};

class VoiceTrainingDialog final : public QDialog {
    Q_OBJECT
public:
    explicit VoiceTrainingDialog(TrainingPlan plan, QWidget* parent = nullptr);
    ~VoiceTrainingDialog() override;

    void reject() override;

signals:
    // The adaptation has been installed.
    void adapted();

private:
    void startListening();
    void stopListening();
    void take(std::vector<int16_t> utterance);
    void rerecord();
    void showPrompt();
    void startAdaptation();
    void finishAdaptation(bool done, bool cancelled, const std::string& message);
    std::filesystem::path newRecordings() const;

    TrainingPlan plan_;
    size_t current_ = 0;
    QLabel* number_;
    QLabel* prompt_;
    QLabel* state_;
    QProgressBar* level_;
    QProgressBar* progress_;
    QPushButton* rerecord_;
    QPushButton* cancel_;
    QThread* listener_ = nullptr;
    QThread* adapter_ = nullptr;
    std::shared_ptr<std::atomic<bool>> stopListening_;
    std::atomic<bool> cancelAdaptation_{false};
};

}  // namespace orvoca::speech
