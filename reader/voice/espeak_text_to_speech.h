// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The text-to-speech voice on libespeak-ng, heard through Qt Multimedia's audio output. Chinese
// runs of a text are read by the Mandarin voice and Latin runs by an English one, whichever
// voice is chosen, unless the chosen voice reads that script itself.

#include <QThread>
#include <functional>
#include <string>
#include <vector>

#include "platform/text_to_speech.h"
#include "reader/voice/speech_player.h"

namespace orvoca::speech {

class EspeakTextToSpeech final : public TextToSpeechVoice {
public:
    EspeakTextToSpeech();
    ~EspeakTextToSpeech() override;
    EspeakTextToSpeech(const EspeakTextToSpeech&) = delete;
    EspeakTextToSpeech& operator=(const EspeakTextToSpeech&) = delete;

    std::vector<std::string> voices() const override;
    void selectVoice(const std::string& name) override;
    void setVolume(int volume) override;
    void setRate(int rate) override;
    void speakText(const std::string& text) override;
    void speakFile(const std::filesystem::path& file) override;
    bool speakToWaveFile(const std::string& text, const std::filesystem::path& file) override;
    void stop() override;
    void pause() override;
    void resume() override;
    void setSoundFailureHandler(std::function<void()> handler) override;

    // Whether the last speech has handed its first samples to the audio output (measurements).
    bool hasStartedSound() const { return player_->soundStartedOf() == generation_; }

private:
    struct Voice {
        std::string name;
        VoiceChoice choice;
    };
    template <typename Action>
    void onPlayer(Action action);

    std::vector<Voice> voices_;
    Voice chosen_;
    int volume_ = kMaximumVolume;
    int rate_ = 0;
    std::uint64_t generation_ = 0;
    std::function<void()> soundFailure_;
    QObject onThisThread_;  // receives the player's reports on the thread that made the voice
    QThread thread_;
    SpeechPlayer* player_;
};

}  // namespace orvoca::speech
