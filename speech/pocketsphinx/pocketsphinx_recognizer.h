// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The speech recognizer of the program: PocketSphinx on its own thread, results on the
// user-interface thread.

#include <QObject>
#include <atomic>
#include <filesystem>
#include <functional>
#include <future>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/recognition_language.h"
#include "platform/settings.h"
#include "platform/speech_recognizer.h"
#include "platform/speech_setup_check.h"
#include "platform/speech_windows.h"
#include "speech/pocketsphinx/speech_models.h"
#include "speech/users/speech_users.h"

class QThread;

class QMediaDevices;

namespace orvoca {

namespace speech {
class SphinxDecoder;
class AudioSource;
struct LanguageSetup;
}  // namespace speech

// What the installed models can do, for the start-up probe and the settings dialog.
SpeechAvailability probeSpeechModels(const Settings& settings);
SpeechAvailability probeSpeechModels(const std::string& englishFolder,
                                     const std::string& mandarinFolder);

class PocketSphinxRecognizer final : public SpeechRecognizer {
public:
    // The speech users live below `speechUsers`; `windows` shows training and the users'
    // settings (without them, neither opens).
    explicit PocketSphinxRecognizer(
        Settings& settings, SpeechWindows* windows = nullptr,
        std::filesystem::path speechUsers = speech::SpeechUsers::standardRoot());
    ~PocketSphinxRecognizer() override;

    // The models load here (and are kept for the start); the microphone is not opened.
    bool offers(RecognitionLanguage language) override;
    // The same, with the models loading on a thread of their own; a start or another question
    // meanwhile takes the decoder from there.
    void prepare(RecognitionLanguage language, std::function<void(bool offered)> done) override;
    // The models of the current speech user's settings.
    SpeechAvailability availability() override;
    void setPhraseList(const std::vector<std::string>& phrases) override;
    bool showTrainingDialog() override;
    // 用户管理: the speech users and, through them, the speech settings of each.
    void showSpeechUsersDialog() override;
    // Follows the devices: a microphone plugged in or out is reported at once.
    std::string microphoneState() override;

    bool isRunning() const { return running_; }
    // Called on the user-interface thread when a file or stream source has been heard to its end.
    void setAudioEndedHandler(std::function<void()> handler) {
        audioEndedHandler_ = std::move(handler);
    }

private:
    struct Shared;
    bool startListening(RecognitionLanguage language) override;
    void stopListening() override;
    // The decoder of the language's models for phrases or for dictation, loaded once and kept
    // until a start no longer needs it; nothing when they cannot be loaded.
    speech::SphinxDecoder* decoderFor(const speech::LanguageSetup& setup, bool dictation);
    // A phrase decoder being opened by prepare() becomes one of `decoders_`, waiting for it.
    void adoptOpened(const std::string& key);
    // Once a decoder has been opened for prepare(): every question about it is answered.
    void answerWaiting(const std::string& key, bool opened);
    static std::string decoderKey(const speech::LanguageSetup& setup, bool dictation);
    void keepOnlyDecoders(const std::set<std::string>& keys);
    // The decoders come through `shared`: a session holds only those it listens with.
    void runSession(std::shared_ptr<Shared> shared, unsigned session,
                    std::unique_ptr<speech::AudioSource> source);
    void deliver(unsigned session, std::function<void()> event);
    // The set-up of a language for the current speech user, with the user's adaptation.
    std::optional<speech::LanguageSetup> userSetup(RecognitionLanguage language);
    std::filesystem::path currentUserFolder() const;

    Settings& settings_;
    SpeechWindows* windows_;
    std::filesystem::path speechUsers_;
    // What the running recognition was started with, to start it again after training.
    RecognitionLanguage language_ = RecognitionLanguage::Chinese;
    std::optional<std::vector<std::string>> phraseList_;
    QObject context_;  // lives on the user-interface thread; events are queued to it
    std::unique_ptr<QMediaDevices> devices_;  // tells when input devices come and go
    std::map<std::string, std::unique_ptr<speech::SphinxDecoder>> decoders_;
    // Phrase decoders that prepare() is opening, by key (declared after context_: destroying one
    // waits for its thread, whose answer is queued to context_).
    std::map<std::string, std::future<std::unique_ptr<speech::SphinxDecoder>>> opening_;
    std::map<std::string, std::vector<std::function<void(bool offered)>>> waiting_;
    std::shared_ptr<Shared> shared_;
    QThread* thread_ = nullptr;
    unsigned session_ = 0;
    bool running_ = false;
    bool hasPhraseList_ = false;
    std::function<void()> audioEndedHandler_;
};

}  // namespace orvoca
