// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A recognizer for tests: records every call, offers the languages a test chooses and delivers
// the phrases a test gives it.

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "platform/speech_recognizer.h"

namespace orvoca {

class FakeRecognizer final : public SpeechRecognizer {
public:
    bool offers(RecognitionLanguage language) override {
        record("offers " + languageCode(language));
        return available.count(language) > 0;
    }
    // Answers at once unless the test has it prepare later (as a back end that loads its models
    // on another thread): then finishPreparing() answers.
    void prepare(RecognitionLanguage language, std::function<void(bool offered)> done) override {
        if (!preparesLater) {
            done(offers(language));
            return;
        }
        record("prepare " + languageCode(language));
        pendingPrepares_.push_back(
            [this, language, done = std::move(done)] { done(offers(language)); });
    }
    // Answers the prepares that wait now (not those their answers make), in order; false when
    // none waited.
    bool finishPreparing() {
        auto waiting = std::move(pendingPrepares_);
        pendingPrepares_.clear();
        for (auto& answer : waiting) answer();
        return !waiting.empty();
    }
    void setPhraseList(const std::vector<std::string>& phrases) override {
        record("setPhraseList");
        phraseLists.push_back(phrases);
    }
    // Set up means listening here; the dialog itself is the test's onTrainingDialog.
    bool showTrainingDialog() override {
        record("showTrainingDialog");
        if (!listening_) return false;
        ++trainingDialogsShown;
        if (onTrainingDialog) onTrainingDialog();
        return true;
    }

    void showSpeechUsersDialog() override { record("showSpeechUsersDialog"); }
    std::string microphoneState() override { return microphone; }
    // The device changes, as when it is plugged in or out.
    void changeMicrophone(const std::string& state) {
        microphone = state;
        reportMicrophoneChange();
    }

    // A recognised phrase, as the back end would report it (whether listening or not: the test
    // decides what the recognizer hears).
    void deliver(const std::string& phrase, PhraseDetails details = {}) {
        reportPhrase(phrase, details);
    }
    // An utterance the back end turned down.
    void reject(const RejectedUtterance& utterance) { reportRejection(utterance); }
    // Recognition ends by itself, as when the microphone vanishes.
    void endByItself(const std::string& problem) {
        listening_ = false;
        reportStopped();
        reportProblem(problem);
    }
    bool listening() const { return listening_; }
    // With startsSlowly set, a start is starting until this is called.
    void finishStarting() {
        starting_ = false;
        reportReady();
    }
    bool isStarting() const override { return listening_ && starting_; }

    // What microphoneState() answers; empty, as for a back end without a microphone.
    std::string microphone;
    std::set<RecognitionLanguage> available{RecognitionLanguage::Chinese,
                                            RecognitionLanguage::English};
    bool preparesLater = false;
    // Set: every start is starting (as a back end still loading its models) until
    // finishStarting().
    bool startsSlowly = false;
    // Set: the languages are there but the audio is not; a start fails with this problem.
    std::string audioProblem;
    // Every call in order: "prepare 0" (when it waits), "offers 0", "startRecognition 0",
    // "stopRecognition", "setPhraseList", "showTrainingDialog", "showSpeechUsersDialog".
    std::vector<std::string> calls;
    std::vector<std::vector<std::string>> phraseLists;
    int trainingDialogsShown = 0;
    // Runs while the training dialog is "open".
    std::function<void()> onTrainingDialog;
    // Sees every call as it happens, e.g. to interleave it with another double's log.
    std::function<void(const std::string& call)> observer;

private:
    bool startListening(RecognitionLanguage language) override {
        record("startRecognition " + languageCode(language));
        listening_ = available.count(language) > 0 && audioProblem.empty();
        starting_ = startsSlowly;
        if (available.count(language) > 0 && !audioProblem.empty()) reportProblem(audioProblem);
        return listening_;
    }
    void stopListening() override {
        record("stopRecognition");
        listening_ = false;
    }
    void record(const std::string& call) {
        calls.push_back(call);
        if (observer) observer(call);
    }
    bool listening_ = false;
    bool starting_ = false;
    std::vector<std::function<void()>> pendingPrepares_;
};

}  // namespace orvoca
