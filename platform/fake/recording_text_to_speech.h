// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A text-to-speech voice for window tests: records every call as a line, in order, into a
// journal that outlives it (its release is the line "release").

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/text_to_speech.h"

namespace orvoca {

class RecordingTextToSpeech final : public TextToSpeechVoice {
public:
    using Journal = std::vector<std::string>;
    RecordingTextToSpeech(std::shared_ptr<Journal> journal, std::vector<std::string> voices,
                          bool writesWaveFiles = true)
        : journal_(std::move(journal)), voices_(std::move(voices)), writes_(writesWaveFiles) {}
    ~RecordingTextToSpeech() override { journal_->push_back("release"); }

    std::vector<std::string> voices() const override { return voices_; }
    void selectVoice(const std::string& name) override { record("select " + name); }
    void setVolume(int volume) override { record("volume " + std::to_string(volume)); }
    void setRate(int rate) override { record("rate " + std::to_string(rate)); }
    void speakText(const std::string& text) override { record("speak " + text); }
    void speakFile(const std::filesystem::path& file) override {
        record("speak file " + file.string());
    }
    bool speakToWaveFile(const std::string& text, const std::filesystem::path& file) override {
        record("wave " + file.string() + " " + text);
        return writes_;
    }
    void stop() override { record("stop"); }
    void pause() override { record("pause"); }
    void resume() override { record("resume"); }
    void setSoundFailureHandler(std::function<void()> handler) override {
        soundFailure_ = std::move(handler);
    }

    // What the voice does when its speech cannot be heard.
    void failSound() const {
        if (soundFailure_) soundFailure_();
    }

private:
    void record(std::string line) { journal_->push_back(std::move(line)); }

    std::shared_ptr<Journal> journal_;
    std::vector<std::string> voices_;
    bool writes_;
    std::function<void()> soundFailure_;
};

}  // namespace orvoca
