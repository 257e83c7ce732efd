// SPDX-License-Identifier: GPL-3.0-or-later
#include "reader/voice/speech_player.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSink>
#include <QMediaDevices>
#include <algorithm>

#include "reader/voice/speech_pieces.h"

namespace orvoca::speech {
namespace {

// What the output holds ahead of the listener: what plays on after a pause or rate change.
constexpr int kOutputBufferMs = 120;
constexpr int kFeedPeriodMs = 10;

}  // namespace

SpeechPlayer::SpeechPlayer() : timer_(this) {
    sampleRate_ = EspeakSession().sampleRate();
    timer_.setInterval(kFeedPeriodMs);
    connect(&timer_, &QTimer::timeout, this, &SpeechPlayer::feed);
}

SpeechPlayer::~SpeechPlayer() {
    stop();
}

bool SpeechPlayer::openOutput() {
    const QAudioDevice output = QMediaDevices::defaultAudioOutput();
    if (sampleRate_ <= 0 || output.isNull()) return false;
    QAudioFormat format;
    format.setSampleRate(sampleRate_);
    format.setChannelCount(1);
    format.setSampleFormat(QAudioFormat::Int16);
    sink_ = std::make_unique<QAudioSink>(output, format);
    sink_->setBufferSize(sampleRate_ * 2 * kOutputBufferMs / 1000);
    sink_->setVolume(volume_);
    device_ = sink_->start();
    if (device_ == nullptr) sink_.reset();
    return device_ != nullptr;
}

void SpeechPlayer::play(std::vector<VoicedPiece> pieces, std::uint64_t generation) {
    stop();
    generation_ = generation;
    if (pieces.empty()) return;
    if (!openOutput()) {
        emit soundFailed(generation);
        return;
    }
    pieces_ = std::move(pieces);
    timer_.start();
    feed();
}

void SpeechPlayer::stop() {
    timer_.stop();
    pieces_.clear();
    nextPiece_ = 0;
    pcm_.clear();
    words_.clear();
    written_ = 0;
    device_ = nullptr;
    if (sink_) {
        sink_->stop();
        // Destroying an output runs the event loop, which would run the next queued command in
        // the middle of this one: it goes once this command is done.
        sink_.release()->deleteLater();
    }
}

void SpeechPlayer::pause() {
    paused_ = true;
    if (sink_ && sink_->state() != QAudio::StoppedState) sink_->suspend();
}

void SpeechPlayer::resume() {
    paused_ = false;
    if (sink_ && sink_->state() == QAudio::SuspendedState) sink_->resume();
    feed();
}

void SpeechPlayer::setVolume(double linear) {
    volume_ = linear;
    if (sink_) sink_->setVolume(linear);
}

void SpeechPlayer::setWordsPerMinute(int wordsPerMinute) {
    if (wordsPerMinute == wordsPerMinute_) return;
    wordsPerMinute_ = wordsPerMinute;
    if (nextPiece_ == 0 || written_ >= pcm_.size()) return;
    // The rest of the current piece again at the new rate, from the word now being handed over.
    std::size_t restart = pcmStart_;
    for (const WordMark& word : words_) {
        if (word.sample > written_) break;
        restart = word.character;
    }
    synthesiseCurrent(restart);
}

void SpeechPlayer::feed() {
    if (device_ == nullptr || paused_) return;
    if (sink_->state() == QAudio::StoppedState && sink_->error() != QAudio::NoError) {
        stop();  // the output is gone (sound server ended, device removed): nothing to feed
        emit soundFailed(generation_);
        return;
    }
    for (;;) {
        if (written_ >= pcm_.size() && !nextPiece()) {
            timer_.stop();  // all handed over; the output plays what it holds and goes idle
            return;
        }
        const auto room = static_cast<std::size_t>(std::max<qsizetype>(0, sink_->bytesFree())) / 2;
        const std::size_t count = std::min(room, pcm_.size() - written_);
        if (count == 0) return;
        const qint64 taken = device_->write(reinterpret_cast<const char*>(pcm_.data() + written_),
                                            static_cast<qint64>(count) * 2);
        if (taken <= 0) return;
        written_ += static_cast<std::size_t>(taken) / 2;
        soundStartedOf_ = generation_;
    }
}

bool SpeechPlayer::nextPiece() {
    while (nextPiece_ < pieces_.size()) {
        ++nextPiece_;
        synthesiseCurrent(0);
        if (!pcm_.empty()) return true;
    }
    return false;
}

void SpeechPlayer::synthesiseCurrent(std::size_t startCharacter) {
    const VoicedPiece& piece = pieces_[nextPiece_ - 1];
    pcm_.clear();
    words_.clear();
    written_ = 0;
    pcmStart_ = startCharacter;
    EspeakSession espeak;
    if (!espeak.useVoice(piece.voice)) return;
    espeak.setWordsPerMinute(wordsPerMinute_);
    espeak.synthesise(fromCharacter(piece.text, startCharacter),
                      [&](std::span<const int16_t> samples, std::span<const WordMark> words) {
                          for (const WordMark& word : words)
                              words_.push_back({word.sample, word.character + startCharacter});
                          pcm_.insert(pcm_.end(), samples.begin(), samples.end());
                          return true;
                      });
}

}  // namespace orvoca::speech
