// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// 语音训练's work: listens on its own thread, takes each prompt when the user stops speaking,
// then adapts the model on another thread. Reports on the user-interface thread.

#include <QObject>
#include <atomic>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/voice_training.h"
#include "speech/audio/audio_source.h"
#include "speech/pocketsphinx/speech_models.h"

class QThread;

namespace orvoca::speech {

struct TrainingPlan {
    std::vector<std::string> prompts;
    LanguageSetup setup;
    std::filesystem::path folder;  // the user's adaptation folder for the language
    std::function<std::unique_ptr<AudioSource>(std::string& problem)> openSource;
};

class VoiceTrainer final : public VoiceTraining {
public:
    explicit VoiceTrainer(TrainingPlan plan);
    ~VoiceTrainer() override;
    VoiceTrainer(const VoiceTrainer&) = delete;
    VoiceTrainer& operator=(const VoiceTrainer&) = delete;

    const std::vector<std::string>& prompts() const override { return plan_.prompts; }
    std::size_t current() const override { return current_; }
    void start(Handlers handlers) override;
    void rerecord() override;
    bool adapting() const override { return adapter_ != nullptr; }
    void cancel() override;
    void stop() override;

private:
    void startListening();
    void stopListening();
    void take(std::vector<int16_t> utterance);
    void startAdaptation();
    void finishAdaptation(bool done, bool cancelled, const std::string& message);
    std::filesystem::path newRecordings() const;

    TrainingPlan plan_;
    Handlers handlers_;
    std::size_t current_ = 0;
    QObject context_;  // lives on the user-interface thread; reports are queued to it
    QThread* listener_ = nullptr;
    QThread* adapter_ = nullptr;
    std::shared_ptr<std::atomic<bool>> stopListening_;
    std::atomic<bool> cancelAdaptation_{false};
};

}  // namespace orvoca::speech
