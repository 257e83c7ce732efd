// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Plays spoken pieces through Qt Multimedia. Lives on its own thread: it synthesises one piece at
// a time just before it is needed and feeds the audio output from a short timer, so pausing,
// volume and rate act at once.

#include <QObject>
#include <QTimer>
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "reader/voice/speech_pieces.h"
#include "speech/espeak/espeak_engine.h"

class QAudioSink;
class QIODevice;

namespace orvoca::speech {

class SpeechPlayer final : public QObject {
    Q_OBJECT
public:
    SpeechPlayer();
    ~SpeechPlayer() override;

    // Call these on the player's thread.
    // `generation` names this speech for soundStartedOf().
    void play(std::vector<VoicedPiece> pieces, std::uint64_t generation);
    void stop();
    void pause();
    void resume();
    void setVolume(double linear);
    void setWordsPerMinute(int wordsPerMinute);

    // The generation of the last speech whose first samples went to the audio output, for
    // measurements. Any thread may ask.
    std::uint64_t soundStartedOf() const { return soundStartedOf_.load(); }

signals:
    // The speech of `generation` could not be played (no output, or the output failed) and
    // has ended.
    void soundFailed(std::uint64_t generation);

private:
    bool openOutput();
    void feed();
    bool nextPiece();
    void synthesiseCurrent(std::size_t fromCharacter);

    std::unique_ptr<QAudioSink> sink_;
    QIODevice* device_ = nullptr;
    QTimer timer_;
    int sampleRate_ = 0;
    double volume_ = 1.0;
    int wordsPerMinute_ = 175;
    bool paused_ = false;
    std::uint64_t generation_ = 0;
    std::atomic<std::uint64_t> soundStartedOf_{0};

    std::vector<VoicedPiece> pieces_;
    std::size_t nextPiece_ = 0;
    // The current piece as synthesised from character `pcmStart_` on, and how much of it the
    // output has taken.
    std::vector<int16_t> pcm_;
    std::vector<WordMark> words_;
    std::size_t pcmStart_ = 0;
    std::size_t written_ = 0;
};

}  // namespace orvoca::speech
