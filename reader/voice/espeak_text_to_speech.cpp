// SPDX-License-Identifier: GPL-3.0-or-later
#include "reader/voice/espeak_text_to_speech.h"

#include <unistd.h>

#include <QAudio>
#include <algorithm>
#include <cmath>
#include <system_error>

#include "platform/readable_text_file.h"
#include "platform/wav/wav_file.h"
#include "reader/voice/speech_pieces.h"

namespace orvoca::speech {
namespace {

constexpr const char* kMandarinLanguage = "cmn-latn-pinyin";

bool readsHan(const std::string& language) {
    for (const char* prefix : {"cmn", "yue", "hak", "zh"}) {
        if (language.starts_with(prefix)) return true;
    }
    return false;
}

// Rate -10..10 as words per minute: 175 is espeak-ng's normal speed, each end three times
// slower or faster, within what espeak-ng accepts.
int wordsPerMinute(int rate) {
    const double wpm = 175.0 * std::pow(3.0, rate / 10.0);
    return std::clamp(static_cast<int>(std::lround(wpm)), 80, 450);
}

double linearVolume(int volume) {
    return QAudio::convertVolume(volume / 100.0, QAudio::LogarithmicVolumeScale,
                                 QAudio::LinearVolumeScale);
}

}  // namespace

EspeakTextToSpeech::EspeakTextToSpeech() : player_(new SpeechPlayer) {
    const std::vector<EspeakVoiceInfo> found = EspeakSession().voices();
    for (const auto& voice : found) {
        // MBROLA voices need a program that is not part of espeak-ng.
        if (voice.identifier.starts_with("mb/")) continue;
        if (voice.language == kMandarinLanguage && voice.name == kMandarinVoiceName) {
            voices_.insert(voices_.begin(), {voice.name, {std::string(kMandarinSelector), true}});
        } else {
            voices_.push_back({voice.name, {voice.identifier, readsHan(voice.language)}});
        }
    }
    chosen_ = {std::string(kMandarinVoiceName), {std::string(kMandarinSelector), true}};
    player_->moveToThread(&thread_);
    // The player goes on its own thread once that thread's event loop has ended: a command that
    // runs the event loop (an output being destroyed does) could otherwise run the deletion in
    // its middle and go on in a deleted player.
    QObject::connect(
        &thread_, &QThread::finished, player_, [player = player_] { delete player; },
        Qt::DirectConnection);
    QObject::connect(
        player_, &SpeechPlayer::soundFailed, &onThisThread_,
        [this](std::uint64_t generation) {
            // A failure of speech that was replaced since is no news.
            if (generation == generation_ && soundFailure_) soundFailure_();
        },
        Qt::QueuedConnection);
    thread_.setObjectName(QStringLiteral("speech output"));
    thread_.start();
}

EspeakTextToSpeech::~EspeakTextToSpeech() {
    thread_.quit();
    thread_.wait();
}

template <typename Action>
void EspeakTextToSpeech::onPlayer(Action action) {
    QMetaObject::invokeMethod(
        player_, [player = player_, action = std::move(action)]() mutable { action(*player); },
        Qt::QueuedConnection);
}

std::vector<std::string> EspeakTextToSpeech::voices() const {
    std::vector<std::string> names;
    for (const auto& voice : voices_) names.push_back(voice.name);
    return names;
}

void EspeakTextToSpeech::selectVoice(const std::string& name) {
    const auto known = std::find_if(voices_.begin(), voices_.end(),
                                    [&](const Voice& voice) { return voice.name == name; });
    if (known != voices_.end()) {
        chosen_ = *known;
    } else if (!name.empty() && EspeakSession().useVoice(name)) {
        // Not listed, but espeak-ng knows it by that language or file name.
        chosen_ = {name, {name, readsHan(name)}};
    }
}

void EspeakTextToSpeech::setVolume(int volume) {
    volume_ = std::clamp(volume, kMinimumVolume, kMaximumVolume);
    onPlayer([linear = linearVolume(volume_)](SpeechPlayer& player) { player.setVolume(linear); });
}

void EspeakTextToSpeech::setRate(int rate) {
    rate_ = std::clamp(rate, kMinimumRate, kMaximumRate);
    onPlayer(
        [wpm = wordsPerMinute(rate_)](SpeechPlayer& player) { player.setWordsPerMinute(wpm); });
}

void EspeakTextToSpeech::speakText(const std::string& text) {
    onPlayer([pieces = voicedPieces(text, chosen_.choice), generation = ++generation_](
                 SpeechPlayer& player) mutable { player.play(std::move(pieces), generation); });
}

void EspeakTextToSpeech::speakFile(const std::filesystem::path& file) {
    const ReadableText content = readReadableTextFile(file);
    if (content.status == ReadableText::Status::Ok) {
        speakText(content.text);
    } else {
        stop();
    }
}

bool EspeakTextToSpeech::speakToWaveFile(const std::string& text,
                                         const std::filesystem::path& file) {
    // Written beside the target and renamed over it at the end: a failure keeps the old file.
    std::filesystem::path part = file;
    part += ".part" + std::to_string(::getpid());
    std::error_code ec;
    std::filesystem::remove(part, ec);
    const int sampleRate = EspeakSession().sampleRate();
    WavFileWriter writer;
    if (sampleRate <= 0 || !writer.create(part, {sampleRate, 1, AudioFormat::Sample::Int16}))
        return false;
    const double gain = linearVolume(volume_);
    bool written = true;
    for (const VoicedPiece& piece : voicedPieces(text, chosen_.choice)) {
        EspeakSession espeak;
        if (!espeak.useVoice(piece.voice)) continue;
        espeak.setWordsPerMinute(wordsPerMinute(rate_));
        written = espeak.synthesise(piece.text, [&](std::span<const int16_t> samples, auto) {
            std::string bytes;
            bytes.reserve(samples.size() * 2);
            for (const int16_t sample : samples) {
                const auto scaled = static_cast<int16_t>(std::lround(sample * gain));
                bytes += static_cast<char>(scaled & 0xFF);
                bytes += static_cast<char>((scaled >> 8) & 0xFF);
            }
            writer.append(bytes);
            return true;
        }) && written;
    }
    writer.finish();
    if (written) std::filesystem::rename(part, file, ec);
    if (!written || ec) {
        std::filesystem::remove(part, ec);
        return false;
    }
    return true;
}

void EspeakTextToSpeech::stop() {
    onPlayer([](SpeechPlayer& player) { player.stop(); });
}

void EspeakTextToSpeech::pause() {
    onPlayer([](SpeechPlayer& player) { player.pause(); });
}

void EspeakTextToSpeech::resume() {
    onPlayer([](SpeechPlayer& player) { player.resume(); });
}

void EspeakTextToSpeech::setSoundFailureHandler(std::function<void()> handler) {
    soundFailure_ = std::move(handler);
}

}  // namespace orvoca::speech
