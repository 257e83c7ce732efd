// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What voicecontrol needs of a speech recognizer. Back ends deliver every event on the
// user-interface thread; phrases are handed on one at a time, in arrival order.

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/recognition_language.h"
#include "platform/speech_setup_check.h"

namespace orvoca {

// What a back end can tell of a phrase beside its text.
struct PhraseDetails {
    std::optional<double> score;  // higher is surer; the scale is the back end's own
};

// An utterance that was heard but turned down: the listed phrase it sounded most like, its
// score, and the rule that refused it, in words the user can read.
struct RejectedUtterance {
    std::string phrase;
    std::optional<double> score;
    std::string rule;
};

class SpeechRecognizer {
public:
    using PhraseHandler = std::function<void(const std::string& phrase)>;
    // A problem the user should be told about (no microphone, a device that vanished,
    // dictation not installed for a language). The text is a complete Chinese sentence.
    using ProblemHandler = std::function<void(const std::string& message)>;
    // Recognition ended by itself (a device that vanished); it is not listening any more.
    using StoppedHandler = std::function<void()>;
    // microphoneState() may have changed (a device plugged in or out, listening began or ended).
    using MicrophoneHandler = std::function<void()>;
    // Takes a phrase (true) or leaves it to the phrase handler (false).
    using InterruptHandler = std::function<bool(const std::string& phrase)>;
    using RejectionHandler = std::function<void(const RejectedUtterance& utterance)>;
    // isStarting() has turned false: recognition hears with its models now.
    using ReadyHandler = std::function<void()>;

    virtual ~SpeechRecognizer() = default;

    // True when the engine and the models for the language are installed. The audio device is
    // not looked at: it is checked when recognition starts, and may be plugged in later.
    virtual bool offers(RecognitionLanguage language) = 0;
    // What the installed engine and models offer as far as their files show, without loading
    // them (the engine window says what is missing). A back end without models has everything.
    virtual SpeechAvailability availability() { return {true, true, true, true}; }
    // What offers() says, handed to `done` on the user-interface thread, at once or later. A back
    // end whose models take long to load loads them here away from that thread, so that the
    // interface stays usable meanwhile.
    virtual void prepare(RecognitionLanguage language, std::function<void(bool offered)> done) {
        done(offers(language));
    }
    // Sets up for the language and starts listening. False when no recognizer for it exists
    // (offers() is false) or when the audio cannot be heard (the problem handler has been told
    // why). Without a phrase list the recognizer reports free dictation.
    bool startRecognition(RecognitionLanguage language) {
        phrasesToDeliver_.clear();
        return startListening(language);
    }
    // Stops listening; no phrase event follows, not even one that was already waiting.
    void stopRecognition() {
        phrasesToDeliver_.clear();
        stopListening();
    }
    // Started, but the models it needs are still loading away from the user-interface thread;
    // what is said meanwhile is heard once they are there. A back end that loads nothing is
    // never starting.
    virtual bool isStarting() const { return false; }
    // From now on only these phrases are reported, exactly as listed. Replaces any earlier list.
    virtual void setPhraseList(const std::vector<std::string>& phrases) = 0;
    // The microphone check / training dialog, modal; false when recognition is not set up.
    virtual bool showTrainingDialog() = 0;
    // The speech users dialog (用户管理), modal, and from it each user's 语音设置 (microphone,
    // models, strictness). A back end without speech users shows nothing.
    virtual void showSpeechUsersDialog() = 0;
    // How the audio input stands, in the user's words ("麦克风：未找到"), for the main window;
    // empty for a back end that hears no microphone.
    virtual std::string microphoneState() { return {}; }

    void setPhraseHandler(PhraseHandler handler) { phraseHandler_ = std::move(handler); }
    void setProblemHandler(ProblemHandler handler) { problemHandler_ = std::move(handler); }
    void setStoppedHandler(StoppedHandler handler) { stoppedHandler_ = std::move(handler); }
    void setMicrophoneHandler(MicrophoneHandler handler) {
        microphoneHandler_ = std::move(handler);
    }
    // While set, every phrase is offered here first, as soon as it is heard, also while an
    // earlier phrase is still being handled (a countdown that its phrase opened waits for
    // "取消"); a phrase it takes goes no further.
    void setInterruptHandler(InterruptHandler handler) { interruptHandler_ = std::move(handler); }
    // Told of every utterance the back end turns down (one that gives no scores tells none).
    void setRejectionHandler(RejectionHandler handler) { rejectionHandler_ = std::move(handler); }
    void setReadyHandler(ReadyHandler handler) { readyHandler_ = std::move(handler); }
    // While the phrase handler runs: the details of the phrase it was given.
    const PhraseDetails& currentPhraseDetails() const { return current_; }
    // What this recognizer reports from now on (phrases, rejections, problems, microphone
    // changes, being ready, its stop) goes to `front` instead, a recognizer that hands its work to
    // this one; null: to this one's own handlers again.
    void reportThrough(SpeechRecognizer* front) { front_ = front; }

protected:
    virtual bool startListening(RecognitionLanguage language) = 0;
    virtual void stopListening() = 0;

    // A phrase's handling may open a modal window whose event loop lets the back end report
    // the next phrase: that one waits until the first is handled to its end.
    void reportPhrase(const std::string& phrase, PhraseDetails details = {}) {
        if (front_) return front_->reportPhrase(phrase, details);
        if (interruptHandler_ && interruptHandler_(phrase)) return;
        phrasesToDeliver_.emplace_back(phrase, details);
        if (delivering_) return;
        delivering_ = true;
        while (!phrasesToDeliver_.empty()) {
            const auto [next, nextDetails] = phrasesToDeliver_.front();
            phrasesToDeliver_.pop_front();
            current_ = nextDetails;
            if (phraseHandler_) phraseHandler_(next);
            current_ = {};
        }
        delivering_ = false;
    }
    void reportRejection(const RejectedUtterance& utterance) const {
        if (front_) return front_->reportRejection(utterance);
        if (rejectionHandler_) rejectionHandler_(utterance);
    }
    void reportProblem(const std::string& message) const {
        if (front_) return front_->reportProblem(message);
        if (problemHandler_) problemHandler_(message);
    }
    void reportMicrophoneChange() const {
        if (front_) return front_->reportMicrophoneChange();
        if (microphoneHandler_) microphoneHandler_();
    }
    void reportReady() const {
        if (front_) return front_->reportReady();
        if (readyHandler_) readyHandler_();
    }
    void reportStopped() {
        phrasesToDeliver_.clear();
        if (front_) return front_->reportStopped();
        if (stoppedHandler_) stoppedHandler_();
    }

private:
    PhraseHandler phraseHandler_;
    ProblemHandler problemHandler_;
    StoppedHandler stoppedHandler_;
    InterruptHandler interruptHandler_;
    MicrophoneHandler microphoneHandler_;
    RejectionHandler rejectionHandler_;
    ReadyHandler readyHandler_;
    std::deque<std::pair<std::string, PhraseDetails>> phrasesToDeliver_;
    PhraseDetails current_;
    bool delivering_ = false;
    SpeechRecognizer* front_ = nullptr;
};

}  // namespace orvoca
