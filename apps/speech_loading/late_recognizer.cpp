// SPDX-License-Identifier: GPL-3.0-or-later
#include "apps/speech_loading/late_recognizer.h"

#include <QMetaObject>
#include <system_error>

#include "platform/speech_library.h"

namespace orvoca {

// Stands in for a recognizer that lives in a shared library and passes calls on once adopt() has
// made it. Two paths lead to adopt(): the answer queued by prepare()'s thread, and recognizer(),
// which loads or waits on the spot. lookedFor_ marks that either has happened, with or without
// success.
LateRecognizer::LateRecognizer(std::filesystem::path library, Settings& settings,
                               SpeechWindows& windows)
    : file_(std::move(library)), settings_(settings), windows_(windows) {}

// The wait has to be in the body: members are destroyed in reverse order, so context_ would go
// before loading_ could block on its thread.
LateRecognizer::~LateRecognizer() {
    // The thread's answer goes to context_, which must outlive it.
    if (loading_.valid()) loading_.wait();
}

bool LateRecognizer::offers(RecognitionLanguage language) {
    SpeechRecognizer* loaded = recognizer();
    return loaded != nullptr && loaded->offers(language);
}

SpeechAvailability LateRecognizer::availability() {
    SpeechRecognizer* loaded = recognizer();
    return loaded != nullptr ? loaded->availability() : SpeechAvailability{};
}

void LateRecognizer::prepare(RecognitionLanguage language, std::function<void(bool)> done) {
    if (lookedFor_) {
        if (recognizer_) return recognizer_->prepare(language, std::move(done));
        return done(false);
    }
    waiting_.emplace_back(language, std::move(done));
    // One load serves all who wait: two calls before it ends leave two entries in waiting_ but
    // start one thread.
    if (loading_.valid()) return;
    const auto answer = [this] {
        // Not valid when recognizer() has already taken the result, or when no thread could be
        // started; the library is adopted by then and just the waiting callers are answered.
        if (loading_.valid()) adopt(loading_.get());
        // The list is emptied before the loop, so a callback that calls prepare() again cannot
        // change the vector being walked. lookedFor_ is set now, so these calls are answered and
        // not queued again.
        for (auto& [language, done] : std::exchange(waiting_, {})) prepare(language, done);
    };
    try {
        loading_ = std::async(std::launch::async, [this, answer] {
            auto library = std::make_unique<SharedLibrary>(file_, true);
            // May be handled before this thread has returned the library; get() in the answer then
            // waits for the rest.
            QMetaObject::invokeMethod(&context_, answer, Qt::QueuedConnection);
            return library;
        });
    } catch (const std::system_error&) {
        // No thread to be had: loaded here, answered from the event loop as with one.
        adopt(std::make_unique<SharedLibrary>(file_, true));
        QMetaObject::invokeMethod(&context_, answer, Qt::QueuedConnection);
    }
}

bool LateRecognizer::isStarting() const {
    return recognizer_ && recognizer_->isStarting();
}

void LateRecognizer::setPhraseList(const std::vector<std::string>& phrases) {
    if (recognizer_) return recognizer_->setPhraseList(phrases);
    // Kept until adopt() hands it over; a later list replaces an earlier one.
    phrases_ = phrases;
}

bool LateRecognizer::showTrainingDialog() {
    SpeechRecognizer* loaded = recognizer();
    return loaded != nullptr && loaded->showTrainingDialog();
}

void LateRecognizer::showSpeechUsersDialog() {
    if (SpeechRecognizer* loaded = recognizer()) loaded->showSpeechUsersDialog();
}

std::string LateRecognizer::microphoneState() {
    return recognizer_ ? recognizer_->microphoneState() : std::string();
}

bool LateRecognizer::startListening(RecognitionLanguage language) {
    SpeechRecognizer* loaded = recognizer();
    return loaded != nullptr && loaded->startRecognition(language);
}

void LateRecognizer::stopListening() {
    if (recognizer_) recognizer_->stopRecognition();
}

SpeechRecognizer* LateRecognizer::recognizer() {
    if (!lookedFor_) {
        // get() waits for a load under way and leaves the future invalid, which keeps the queued
        // answer from adopting a second time.
        adopt(loading_.valid() ? loading_.get() : std::make_unique<SharedLibrary>(file_, true));
    }
    return recognizer_.get();
}

void LateRecognizer::adopt(std::unique_ptr<SharedLibrary> library) {
    // Set before anything is reported, so a call back into this object from a handler does not
    // start another load.
    lookedFor_ = true;
    library_ = std::move(library);
    const auto newRecognizer = library_->entry<NewSpeechRecognizer>(kNewSpeechRecognizerName);
    if (newRecognizer == nullptr) {
        reportProblem("无法载入语音识别引擎的组件（" + file_.string() +
                      "），语音识别不可用。请重新安装本程序。");
        return;
    }
    recognizer_.reset(newRecognizer(settings_, windows_));
    recognizer_->reportThrough(this);
    if (phrases_) recognizer_->setPhraseList(*std::exchange(phrases_, std::nullopt));
    // microphoneState() was empty up to here, so listeners have to ask again.
    reportMicrophoneChange();
}

}  // namespace orvoca
