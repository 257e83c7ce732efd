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
const std::string kCannotLoadModel =
    "语音模型无法加载，语音识别已停止。请在语音设置中检查模型文件夹。";

// 32 ms of audio per step: short enough for a quick end of utterance.
constexpr size_t kChunk = 512;
// Audio kept at most while the search is not chosen yet (the caller runs no event loop).
constexpr size_t kLongestEarlyAudio = 10 * kRecognizerSampleRate;
// A stop waits this long for the decoding thread, which ends within a step of audio unless it is
// making a grammar.
constexpr unsigned long kLongestStopWait = 20;

}  // namespace

// What the user-interface thread hands to the decoding thread.
struct PocketSphinxRecognizer::Shared {
    std::mutex mutex;
    // A phrase list the decoding thread has not taken yet. Guarded by mutex.
    std::optional<std::vector<std::string>> newPhraseList;
    // The decoder the phrase lists are heard with, given with the first list or once loaded; a
    // session that dictates has none until a list comes. Guarded by mutex, written on the
    // user-interface thread only.
    speech::SphinxDecoder* phraseDecoder = nullptr;
    int strictness = 0;                                   // set by every start
    speech::LanguageSetup phraseSetup;                    // set by every start
    std::optional<speech::LanguageSetup> dictationSetup;  // set by every start
    // Given once the session is known to dictate and its decoder is loaded; set before
    // listSettled.
    speech::SphinxDecoder* dictation = nullptr;
    // The caller has had its chance to give a list and the decoder for it is given. Written on
    // the user-interface thread only.
    std::atomic<bool> listSettled{false};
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
    for (const auto& [thread, shared] : retiring_) {
        thread->wait();
        delete thread;
    }
}

void PocketSphinxRecognizer::retire(QThread* thread, std::shared_ptr<Shared> shared) {
    retiring_.emplace(thread, std::move(shared));
    QObject::connect(thread, &QThread::finished, &context_, [this, thread] { endRetired(thread); });
    // It may have ended before it was connected.
    if (thread->isFinished()) {
        QMetaObject::invokeMethod(
            &context_, [this, thread] { endRetired(thread); }, Qt::QueuedConnection);
    }
}

void PocketSphinxRecognizer::endRetired(QThread* thread) {
    const auto ended = retiring_.find(thread);
    if (ended == retiring_.end()) return;
    thread->wait();
    delete thread;
    retiring_.erase(ended);
    // Those that waited for its decoders try again.
    auto waiting = std::move(afterRetiring_);
    afterRetiring_.clear();
    for (auto& retry : waiting) retry();
}

bool PocketSphinxRecognizer::inUseByStopped(const speech::SphinxDecoder* decoder) const {
    return decoder != nullptr &&
           std::any_of(retiring_.begin(), retiring_.end(), [decoder](const auto& stopped) {
               std::lock_guard lock(stopped.second->mutex);
               return stopped.second->phraseDecoder == decoder ||
                      stopped.second->dictation == decoder;
           });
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

speech::SphinxDecoder* PocketSphinxRecognizer::loaded(const std::string& key) const {
    const auto found = decoders_.find(key);
    return found == decoders_.end() ? nullptr : found->second.get();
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

void PocketSphinxRecognizer::keepSessionDecoders() {
    if (!running_) return;
    const bool settled = shared_->listSettled;
    const bool dictates = shared_->dictation != nullptr;
    std::set<std::string> keys;
    // A dictating session may still be given a list; its dictation decoder is in use until the
    // session ends.
    if (!settled || !dictates || phraseList_) keys.insert(decoderKey(shared_->phraseSetup, false));
    if (shared_->dictationSetup && (!settled || dictates))
        keys.insert(decoderKey(*shared_->dictationSetup, true));
    std::vector<std::unique_ptr<speech::SphinxDecoder>> unused;
    for (auto entry = decoders_.begin(); entry != decoders_.end();) {
        // One that a stopped session still uses goes with a later trim.
        if (keys.count(entry->first) != 0 || inUseByStopped(entry->second.get())) {
            ++entry;
            continue;
        }
        unused.push_back(std::move(entry->second));
        entry = decoders_.erase(entry);
    }
    if (!unused.empty()) letGo(std::move(unused));
}

void PocketSphinxRecognizer::letGo(std::vector<std::unique_ptr<speech::SphinxDecoder>> decoders) {
    std::erase_if(releasing_, [](const std::future<void>& done) {
        return done.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
    });
    // A decoder is tens of megabytes in many small blocks: freeing them takes tens of
    // milliseconds, and the freed pages are given back.
    auto release = [](std::vector<std::unique_ptr<speech::SphinxDecoder>> unused) {
        unused.clear();
        ::malloc_trim(0);
    };
    try {
        releasing_.push_back(std::async(std::launch::async, release, std::move(decoders)));
    } catch (const std::system_error&) {
        release(std::move(decoders));  // no thread to be had
    }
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
    whenOpened(*setup, false, std::move(done));
}

void PocketSphinxRecognizer::whenOpened(const speech::LanguageSetup& setup, bool dictation,
                                        std::function<void(bool opened)> done) {
    const std::string key = decoderKey(setup, dictation);
    if (opening_.count(key) == 0) {
        if (loaded(key) != nullptr) {
            done(true);
            return;
        }
        try {
            opening_[key] = std::async(std::launch::async, [this, setup, dictation, key] {
                auto decoder = dictation ? speech::SphinxDecoder::openForDictation(setup)
                                         : speech::SphinxDecoder::open(setup);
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
            done(decoderFor(setup, dictation) != nullptr);
            return;
        }
    }
    waiting_[key].push_back(std::move(done));
}

void PocketSphinxRecognizer::answerWaiting(const std::string& key, bool opened) {
    adoptOpened(key);
    keepSessionDecoders();
    auto waiting = std::move(waiting_[key]);
    waiting_.erase(key);
    for (auto& done : waiting) done(opened);
}

bool PocketSphinxRecognizer::startListening(RecognitionLanguage language) {
    stopListening();
    auto setup = userSetup(language);
    if (!setup) return false;
    speech::SpeechUserSettings userSettings(settings_, currentUserFolder());
    std::string problem;
    auto source = speech::openAudioSource(userSettings, problem);
    if (!source) {
        reportProblem(problem);
        return false;
    }
    language_ = language;
    phraseList_.reset();
    shared_ = std::make_shared<Shared>();
    shared_->strictness = userSettings.integer(Setting::Strictness);
    shared_->phraseSetup = *setup;
    // Dictation may need another model than the phrases (Chinese through the mapped route).
    shared_->dictationSetup = speech::dictationSetup(language, userSettings);
    running_ = true;
    keepSessionDecoders();
    const unsigned session = ++session_;
    // Runs once the caller has had its chance to give a phrase list right after starting: only
    // then is it known whether the session dictates, and the dictation model (the largest by
    // far) is needed or not.
    deliver(session, [this, session] { settle(session); });
    speech::AudioSource* raw = source.release();
    thread_ = QThread::create([this, shared = shared_, raw, session] {
        // The source belongs to this thread from here on (a microphone opens its device here).
        runSession(shared, session, std::unique_ptr<speech::AudioSource>(raw));
    });
    thread_->start();
    reportMicrophoneChange();
    return true;
}

bool PocketSphinxRecognizer::isStarting() const {
    if (!running_ || shared_->listSettled) return false;
    // One whose decoder is there settles at once.
    const bool dictates = !phraseList_ && shared_->dictationSetup;
    const std::string key =
        decoderKey(dictates ? *shared_->dictationSetup : shared_->phraseSetup, dictates);
    return loaded(key) == nullptr || inUseByStopped(loaded(key));
}

void PocketSphinxRecognizer::settle(unsigned session) {
    if (session != session_ || !running_ || shared_->listSettled) return;
    const bool dictates = !phraseList_ && shared_->dictationSetup;
    const speech::LanguageSetup& setup = dictates ? *shared_->dictationSetup : shared_->phraseSetup;
    speech::SphinxDecoder* decoder = loaded(decoderKey(setup, dictates));
    if (inUseByStopped(decoder)) {
        afterRetiring_.push_back([this, session] { settle(session); });
        return;
    }
    if (decoder == nullptr) {
        whenOpened(setup, dictates, [this, session, dictates](bool opened) {
            if (session != session_ || !running_) return;
            if (!opened && dictates) {
                // Heard as a session without dictation: its phrase decoder, and the user is told.
                shared_->dictationSetup.reset();
            } else if (!opened) {
                deliver(session, [this, session] { failToLoad(session); });
                return;
            }
            settle(session);
        });
        return;
    }
    {
        std::lock_guard lock(shared_->mutex);
        if (dictates) {
            shared_->dictation = decoder;
        } else {
            shared_->phraseDecoder = decoder;
            if (phraseList_) shared_->newPhraseList = *phraseList_;
        }
    }
    shared_->listSettled = true;
    keepSessionDecoders();
    if (!dictates && !phraseList_) reportProblem(kNoChineseDictation);
    reportReady();
}

void PocketSphinxRecognizer::hearPhraseList(unsigned session) {
    if (session != session_ || !running_) return;
    speech::SphinxDecoder* decoder = loaded(decoderKey(shared_->phraseSetup, false));
    if (inUseByStopped(decoder)) {
        afterRetiring_.push_back([this, session] { hearPhraseList(session); });
        return;
    }
    if (decoder == nullptr) {
        whenOpened(shared_->phraseSetup, false, [this, session](bool opened) {
            if (opened) {
                hearPhraseList(session);
            } else if (session == session_ && running_) {
                deliver(session, [this, session] { failToLoad(session); });
            }
        });
        return;
    }
    std::lock_guard lock(shared_->mutex);
    shared_->phraseDecoder = decoder;
    shared_->newPhraseList = phraseList_;
}

void PocketSphinxRecognizer::failToLoad(unsigned session) {
    if (session != session_ || !running_) return;
    stopListening();
    reportStopped();
    reportProblem(kCannotLoadModel);
}

void PocketSphinxRecognizer::stopListening() {
    if (thread_ != nullptr) {
        shared_->stop = true;
        // A thread that is making the grammar of a big list cannot stop before it is made: it
        // ends on its own, and its decoders wait for it.
        if (thread_->wait(kLongestStopWait)) {
            delete thread_;
        } else {
            retire(thread_, shared_);
        }
        thread_ = nullptr;
    }
    ++session_;  // events of the stopped session that are still queued are dropped
    const bool wasRunning = running_;
    running_ = false;
    if (wasRunning) reportMicrophoneChange();
}

void PocketSphinxRecognizer::setPhraseList(const std::vector<std::string>& phrases) {
    phraseList_ = phrases;
    if (!shared_ || !running_) return;
    if (!shared_->listSettled) {
        // The list is known: the session need not wait for its chance to give one.
        settle(session_);
    } else if (shared_->phraseDecoder != nullptr) {
        std::lock_guard lock(shared_->mutex);
        shared_->newPhraseList = phrases;
    } else {
        // A session that dictates has let its phrase decoder go.
        hearPhraseList(session_);
    }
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
    if (shared->stop) return;  // before any decoder was touched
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
    // The decoder keeps what it needs of a list: the session holds no copy of it.
    if (auto phrases = takePendingPhrases()) listenForPhrases(*phrases);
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
