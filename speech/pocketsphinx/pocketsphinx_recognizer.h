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
    // Running, and the decoder of its search is still loading.
    bool isStarting() const override;
    // Called on the user-interface thread when a file or stream source has been heard to its end.
    void setAudioEndedHandler(std::function<void()> handler) {
        audioEndedHandler_ = std::move(handler);
    }

private:
    struct Shared;
    // Returns at once: the decoders a start needs are loaded away from this thread, and the audio
    // heard meanwhile is kept for them.
    bool startListening(RecognitionLanguage language) override;
    void stopListening() override;
    // The decoder of the language's models for phrases or for dictation, loaded here when it is
    // not loaded yet; nothing when they cannot be loaded.
    speech::SphinxDecoder* decoderFor(const speech::LanguageSetup& setup, bool dictation);
    // The loaded decoder of that key; nothing when it is not loaded (yet).
    speech::SphinxDecoder* loaded(const std::string& key) const;
    // Opens the decoder on a thread of its own unless it is loaded or being opened; `done` is told
    // on the user-interface thread whether it opened (at once when it is loaded already).
    void whenOpened(const speech::LanguageSetup& setup, bool dictation,
                    std::function<void(bool opened)> done);
    // A decoder being opened becomes one of `decoders_`, waiting for it.
    void adoptOpened(const std::string& key);
    // Once a decoder has been opened: every question about it is answered.
    void answerWaiting(const std::string& key, bool opened);
    static std::string decoderKey(const speech::LanguageSetup& setup, bool dictation);
    // Only the decoders the running session hears with, or may yet, are kept: each is tens of
    // megabytes. Without a session all are kept.
    void keepSessionDecoders();
    // Destroys them on a thread of its own.
    void letGo(std::vector<std::unique_ptr<speech::SphinxDecoder>> decoders);
    // Once the caller has had its chance to give a phrase list, or when it gives one: the session
    // hears with the decoder its search needs as soon as that is loaded.
    void settle(unsigned session);
    // A session that heard without a phrase decoder (dictation) gets one, with the latest list.
    void hearPhraseList(unsigned session);
    // The phrase decoder could not be loaded: recognition stops and the user is told.
    void failToLoad(unsigned session);
    // The decoders come through `shared`: a session holds only those it listens with.
    void runSession(std::shared_ptr<Shared> shared, unsigned session,
                    std::unique_ptr<speech::AudioSource> source);
    void deliver(unsigned session, std::function<void()> event);
    // A stopped session's thread that has not ended yet ends on its own.
    void retire(QThread* thread, std::shared_ptr<Shared> shared);
    void endRetired(QThread* thread);
    // Whether a stopped session's thread that has not ended may still be using it.
    bool inUseByStopped(const speech::SphinxDecoder* decoder) const;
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
    // Decoders being opened on threads of their own, by key (declared after context_: destroying
    // one waits for its thread, whose answer is queued to context_).
    std::map<std::string, std::future<std::unique_ptr<speech::SphinxDecoder>>> opening_;
    std::map<std::string, std::vector<std::function<void(bool offered)>>> waiting_;
    // Decoders being destroyed away from the user-interface thread.
    std::vector<std::future<void>> releasing_;
    std::shared_ptr<Shared> shared_;
    QThread* thread_ = nullptr;
    // Threads of stopped sessions, still finishing a grammar, with what they were given.
    std::map<QThread*, std::shared_ptr<Shared>> retiring_;
    // What waits for a decoder that such a thread still uses.
    std::vector<std::function<void()>> afterRetiring_;
    unsigned session_ = 0;
    bool running_ = false;
    std::function<void()> audioEndedHandler_;
};

}  // namespace orvoca
