// SPDX-License-Identifier: GPL-3.0-or-later
#include "speech/pocketsphinx/pocketsphinx_recognizer.h"

#include <QMediaDevices>
#include <QMetaObject>
#include <QThread>
#include <algorithm>
#include <chrono>
#include <future>
#include <set>
#include <system_error>
#include <thread>

#include <malloc.h>

#include "platform/wav/wav_file.h"
#include "speech/audio/audio_source.h"
#include "speech/audio/microphone_source.h"
#include "speech/pocketsphinx/installed_speech_setup.h"
#include "speech/pocketsphinx/rejection_rules.h"
#include "speech/pocketsphinx/speech_models.h"
#include "speech/pocketsphinx/sphinx_decoder.h"
#include "speech/training/adaptation_files.h"
#include "speech/training/training_prompts.h"
#include "speech/training/voice_trainer.h"
#include "speech/users/speech_user_folders.h"
#include "speech/users/speech_user_settings.h"
#include "speech/users/speech_users.h"

namespace orvoca {
namespace {

const std::string kNoChineseDictation =
    "没有安装中文听写模型，文本模式不能进行中文语音打字。请在语音设置中指定中文模型文件夹。";

// 32 ms of audio per step: short enough for a quick end of utterance.
constexpr size_t kChunk = 512;
// Audio kept at most while the search is not chosen yet (the caller runs no event loop).
constexpr size_t kLongestEarlyAudio = 10 * kRecognizerSampleRate;

}  // namespace

// What the user-interface thread hands to the decoding thread.
struct PocketSphinxRecognizer::Shared {
    std::mutex mutex;
    // A phrase list the decoding thread has not taken yet. Guarded by mutex.
    std::optional<std::vector<std::string>> newPhraseList;
    // The decoder the phrase lists are heard with; a session that dictates lets it go until a
    // list comes. Guarded by mutex, written on the user-interface thread only.
    speech::SphinxDecoder* phraseDecoder = nullptr;
    int strictness = 0;                                   // set by every start
    speech::LanguageSetup phraseSetup;                    // set by every start
    std::optional<speech::LanguageSetup> dictationSetup;  // set by every start
    // Loaded once the session is known to dictate; set before listSettled.
    speech::SphinxDecoder* dictation = nullptr;
    std::atomic<bool> listSettled{false};  // the caller has had its chance to give a list
    std::atomic<bool> stop{false};
};

SpeechAvailability probeSpeechModels(const Settings& settings) {
    const std::string mandarin = settings.value(Setting::MandarinModel);
    return probeSpeechModels(
        settings.value(Setting::EnglishModel),
        mandarin.empty() ? speech::userMandarinModelFolder().string() : mandarin);
}

SpeechAvailability probeSpeechModels(const std::string& englishFolder,
                                     const std::string& mandarinFolder) {
    using speech::dictationSetup;
    using speech::languageSetup;
    const auto chinese = RecognitionLanguage::Chinese;
    const auto english = RecognitionLanguage::English;
    SpeechAvailability found;
    found.chinesePhrases = languageSetup(chinese, englishFolder, mandarinFolder).has_value();
    found.chineseDictation = dictationSetup(chinese, englishFolder, mandarinFolder).has_value();
    found.englishPhrases = languageSetup(english, englishFolder, mandarinFolder).has_value();
    found.englishDictation = dictationSetup(english, englishFolder, mandarinFolder).has_value();
    return found;
}

PocketSphinxRecognizer::PocketSphinxRecognizer(Settings& settings, SpeechWindows* windows,
                                               std::filesystem::path speechUsers)
    : settings_(settings),
      windows_(windows),
      speechUsers_(std::move(speechUsers)),
      devices_(std::make_unique<QMediaDevices>()) {
    QObject::connect(devices_.get(), &QMediaDevices::audioInputsChanged, &context_,
                     [this] { reportMicrophoneChange(); });
}

std::string PocketSphinxRecognizer::microphoneState() {
    return speech::microphoneState(speech::SpeechUserSettings(settings_, currentUserFolder()),
                                   running_);
}

std::filesystem::path PocketSphinxRecognizer::currentUserFolder() const {
    const speech::SpeechUsers users(speechUsers_);
    return users.folderOf(speech::currentSpeechUser(settings_, users));
}

std::optional<speech::LanguageSetup> PocketSphinxRecognizer::userSetup(
    RecognitionLanguage language) {
    speech::SpeechUserSettings userSettings(settings_, currentUserFolder());
    auto setup = speech::languageSetup(language, userSettings);
    if (!setup) return setup;
    std::string problem;
    const auto folder = speech::adaptationFolder(currentUserFolder(), language, *setup);
    if (!speech::useAdaptation(folder, *setup, problem) && !problem.empty()) reportProblem(problem);
    return setup;
}

PocketSphinxRecognizer::~PocketSphinxRecognizer() {
    stopRecognition();
}

speech::SphinxDecoder* PocketSphinxRecognizer::decoderFor(const speech::LanguageSetup& setup,
                                                          bool dictation) {
    const std::string key = decoderKey(setup, dictation);
    adoptOpened(key);
    auto& decoder = decoders_[key];
    if (!decoder) {
        decoder = dictation ? speech::SphinxDecoder::openForDictation(setup)
                            : speech::SphinxDecoder::open(setup);
    }
    return decoder.get();
}

std::string PocketSphinxRecognizer::decoderKey(const speech::LanguageSetup& setup, bool dictation) {
    // A new adaptation is a new file time, so a training is heard from the next start on.
    std::error_code error;
    const std::filesystem::path adaptation =
        setup.adaptedMeans.empty() ? setup.adaptation : setup.adaptedMeans;
    const auto adapted =
        adaptation.empty()
            ? 0
            : std::filesystem::last_write_time(adaptation, error).time_since_epoch().count();
    // A phrase decoder does not depend on the language model: English and Chinese through the
    // English model share one.
    return std::string(dictation ? "dictation|" : "phrases|") + setup.files.acousticModel.string() +
           "|" + setup.files.dictionary.string() + "|" +
           (dictation ? setup.files.languageModel.string() : "") + "|" +
           (setup.mandarinModel ? "mandarin|" : "|") + adaptation.string() + "@" +
           std::to_string(adapted);
}

void PocketSphinxRecognizer::keepOnlyDecoders(const std::set<std::string>& keys) {
    const size_t before = decoders_.size();
    std::erase_if(decoders_, [&keys](const auto& entry) { return !keys.count(entry.first); });
    // A decoder is tens of megabytes in many small blocks: give the freed pages back.
    if (decoders_.size() < before) ::malloc_trim(0);
}

void PocketSphinxRecognizer::adoptOpened(const std::string& key) {
    const auto opened = opening_.find(key);
    if (opened == opening_.end()) return;
    auto decoder = opened->second.get();
    opening_.erase(opened);
    // One that failed to open is tried again when it is needed.
    if (decoder) decoders_[key] = std::move(decoder);
}

bool PocketSphinxRecognizer::offers(RecognitionLanguage language) {
    auto setup = userSetup(language);
    return setup && decoderFor(*setup, false) != nullptr;
}

SpeechAvailability PocketSphinxRecognizer::availability() {
    const speech::SpeechUserSettings userSettings(settings_, currentUserFolder());
    return probeSpeechModels(userSettings);
}

void PocketSphinxRecognizer::prepare(RecognitionLanguage language,
                                     std::function<void(bool offered)> done) {
    // The settings and the files are looked at here, on the user-interface thread.
    auto setup = userSetup(language);
    if (!setup) {
        done(false);
        return;
    }
    const std::string key = decoderKey(*setup, false);
    if (opening_.count(key) == 0) {
        const auto loaded = decoders_.find(key);
        if (loaded != decoders_.end() && loaded->second) {
            done(true);
            return;
        }
        try {
            opening_[key] = std::async(std::launch::async, [this, setup = *setup, key] {
                auto decoder = speech::SphinxDecoder::open(setup);
                // The answer is whether it opened: a start meanwhile may have taken it and
                // another start let it go again.
                QMetaObject::invokeMethod(
                    &context_,
                    [this, key, opened = decoder != nullptr] { answerWaiting(key, opened); },
                    Qt::QueuedConnection);
                return decoder;
            });
        } catch (const std::system_error&) {
            // No thread to be had: loaded here, as offers() does.
            done(decoderFor(*setup, false) != nullptr);
            return;
        }
    }
    waiting_[key].push_back(std::move(done));
}

void PocketSphinxRecognizer::answerWaiting(const std::string& key, bool opened) {
    adoptOpened(key);
    auto waiting = std::move(waiting_[key]);
    waiting_.erase(key);
    for (auto& done : waiting) done(opened);
}

bool PocketSphinxRecognizer::startListening(RecognitionLanguage language) {
    stopListening();
    auto setup = userSetup(language);
    if (!setup) return false;
    speech::SpeechUserSettings userSettings(settings_, currentUserFolder());
    // Dictation may need another model than the phrases (Chinese through the mapped route).
    auto dictationSetup = speech::dictationSetup(language, userSettings);
    // Only this language's decoders are kept: each is tens of megabytes.
    const std::string phraseKey = decoderKey(*setup, false);
    std::set<std::string> keep = {phraseKey};
    if (dictationSetup) keep.insert(decoderKey(*dictationSetup, true));
    keepOnlyDecoders(keep);
    speech::SphinxDecoder* decoder = decoderFor(*setup, false);
    if (!decoder) return false;

    std::string problem;
    auto source = speech::openAudioSource(userSettings, problem);
    if (!source) {
        reportProblem(problem);
        return false;
    }
    language_ = language;
    phraseList_.reset();
    shared_ = std::make_shared<Shared>();
    shared_->phraseDecoder = decoder;
    shared_->strictness = userSettings.integer(Setting::Strictness);
    shared_->phraseSetup = *setup;
    shared_->dictationSetup = dictationSetup;
    hasPhraseList_ = false;
    running_ = true;
    const unsigned session = ++session_;
    // Runs once the caller has had its chance to give a phrase list right after starting: only
    // then is it known whether the session dictates, and the dictation model (the largest by
    // far) is loaded or let go.
    deliver(session, [this, shared = shared_, phraseKey] {
        if (hasPhraseList_) {
            keepOnlyDecoders({phraseKey});
        } else if (shared->dictationSetup) {
            shared->dictation = decoderFor(*shared->dictationSetup, true);
            if (shared->dictation) {
                {
                    std::lock_guard lock(shared->mutex);
                    shared->phraseDecoder = nullptr;
                }
                keepOnlyDecoders({decoderKey(*shared->dictationSetup, true)});
            }
        }
        shared->listSettled = true;
        if (!shared->dictation && !hasPhraseList_) reportProblem(kNoChineseDictation);
    });
    speech::AudioSource* raw = source.release();
    thread_ = QThread::create([this, shared = shared_, raw, session] {
        // The source belongs to this thread from here on (a microphone opens its device here).
        runSession(shared, session, std::unique_ptr<speech::AudioSource>(raw));
    });
    thread_->start();
    reportMicrophoneChange();
    return true;
}

void PocketSphinxRecognizer::stopListening() {
    if (thread_ != nullptr) {
        shared_->stop = true;
        thread_->wait();
        delete thread_;
        thread_ = nullptr;
    }
    ++session_;  // events of the stopped session that are still queued are dropped
    const bool wasRunning = running_;
    running_ = false;
    if (wasRunning) reportMicrophoneChange();
}

void PocketSphinxRecognizer::setPhraseList(const std::vector<std::string>& phrases) {
    hasPhraseList_ = true;
    phraseList_ = phrases;
    if (!shared_ || !running_) return;
    // A session that dictates has let its phrase decoder go.
    speech::SphinxDecoder* decoder =
        shared_->phraseDecoder ? shared_->phraseDecoder : decoderFor(shared_->phraseSetup, false);
    std::lock_guard lock(shared_->mutex);
    shared_->phraseDecoder = decoder;
    shared_->newPhraseList = phrases;
}

bool PocketSphinxRecognizer::showTrainingDialog() {
    if (!running_ || windows_ == nullptr) return false;
    const RecognitionLanguage language = language_;
    const auto phrases = phraseList_;
    auto setup = userSetup(language);
    if (!setup) return false;
    // The training has the audio to itself; recognition goes on afterwards with whatever the
    // training produced.
    stopRecognition();
    speech::SpeechUserSettings userSettings(settings_, currentUserFolder());
    // Adaptation starts from the model itself.
    setup->adaptation.clear();
    setup->adaptedMeans.clear();
    speech::TrainingPlan plan{
        speech::trainingPrompts(phrases.value_or(std::vector<std::string>{}), language), *setup,
        speech::adaptationFolder(currentUserFolder(), language, *setup),
        [&userSettings](std::string& problem) {
            return speech::openAudioSource(userSettings, problem);
        }};
    {
        speech::VoiceTrainer training(std::move(plan));
        windows_->showTraining(training);
    }
    if (startRecognition(language) && phrases) setPhraseList(*phrases);
    return true;
}

void PocketSphinxRecognizer::showSpeechUsersDialog() {
    if (windows_ == nullptr) return;
    speech::SpeechUserFolders users(settings_, speechUsers_);
    const speech::InstalledSpeechSetup check;
    windows_->showUsers(users, check);
}

void PocketSphinxRecognizer::deliver(unsigned session, std::function<void()> event) {
    QMetaObject::invokeMethod(
        &context_,
        [this, session, event = std::move(event)] {
            if (session == session_ && running_) event();
        },
        Qt::QueuedConnection);
}

void PocketSphinxRecognizer::runSession(std::shared_ptr<Shared> shared, unsigned session,
                                        std::unique_ptr<speech::AudioSource> source) {
    std::vector<int16_t> buffer(kChunk);
    // Until the caller has had its chance to give a phrase list, the audio is kept rather than
    // decoded: words said right after the start are heard with the search the caller chose.
    std::vector<int16_t> early;
    bool ended = false;
    while (!shared->stop && !shared->listSettled) {
        if (ended || early.size() >= kLongestEarlyAudio) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            continue;
        }
        auto count = source->read(buffer.data(), buffer.size());
        if (!count) ended = true;
        if (count) early.insert(early.end(), buffer.begin(), buffer.begin() + long(*count));
    }
    // The phrase decoder comes with its list (nothing: none could be loaded).
    speech::SphinxDecoder* phraseDecoder = nullptr;
    auto takePendingPhrases = [&] {
        std::optional<std::vector<std::string>> phrases;
        std::lock_guard lock(shared->mutex);
        phrases.swap(shared->newPhraseList);
        phraseDecoder = shared->phraseDecoder;
        return phrases;
    };
    speech::SphinxDecoder* decoder = nullptr;
    auto listenForPhrases = [&](const std::vector<std::string>& phrases) {
        if (phraseDecoder == nullptr) return;
        if (decoder != nullptr && decoder != phraseDecoder) decoder->reset();
        decoder = phraseDecoder;
        decoder->listenForPhrases(phrases, shared->strictness);
    };
    const auto phrases = takePendingPhrases();
    if (phrases) listenForPhrases(*phrases);
    if (decoder == nullptr && shared->dictation != nullptr) {
        decoder = shared->dictation;
        decoder->listenForDictation();
    } else if (decoder == nullptr) {
        decoder = phraseDecoder;
        if (decoder == nullptr) return;
        decoder->listenForNothing();
    }

    auto hear = [&](const int16_t* samples, size_t count) {
        auto text = decoder->process(samples, count);
        if (!text) return;
        // A phrase of the list carries the rules' judgement of it; dictation has none.
        const speech::PhraseJudgement& judged = decoder->lastJudgement();
        const bool judgedThis = !judged.phrase.empty() && judged.phrase == *text;
        if (!text->empty()) {
            PhraseDetails details;
            if (judgedThis && judged.measuredAgainstLoop) details.score = judged.confidence;
            deliver(session, [this, phrase = *text, details] { reportPhrase(phrase, details); });
        } else if (!judged.phrase.empty() && !judged.rejectedBy.empty() &&
                   judged.rejectedBy != "voicing") {
            // An utterance without voice is noise, not something the user said.
            RejectedUtterance rejected{judged.phrase, std::nullopt,
                                       speech::rejectingRuleDescription(judged.rejectedBy)};
            if (judged.measuredAgainstLoop) rejected.score = judged.confidence;
            deliver(session, [this, rejected] { reportRejection(rejected); });
        }
    };
    for (size_t at = 0; at < early.size() && !shared->stop; at += kChunk)
        hear(early.data() + at, std::min(kChunk, early.size() - at));

    while (!shared->stop) {
        if (!ended && !decoder->hearingSpeech()) {
            if (auto phrases = takePendingPhrases()) listenForPhrases(*phrases);
        }
        auto count = ended ? std::nullopt : source->read(buffer.data(), buffer.size());
        if (!count) {
            const std::string problem = source->problem();
            if (problem.empty()) {
                deliver(session, [this] {
                    if (audioEndedHandler_) audioEndedHandler_();
                });
            } else {
                deliver(session, [this, problem] {
                    running_ = false;
                    reportStopped();
                    reportMicrophoneChange();
                    reportProblem(problem);
                });
            }
            break;
        }
        hear(buffer.data(), *count);
    }
    decoder->reset();
}

}  // namespace orvoca
