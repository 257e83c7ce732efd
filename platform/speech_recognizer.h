// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What voicecontrol needs of a speech recognizer. Back ends deliver every event on the
// user-interface thread, one at a time, in arrival order.

#include <functional>
#include <string>
#include <vector>

#include "platform/recognition_language.h"

namespace orvoca {

class SpeechRecognizer {
public:
    using PhraseHandler = std::function<void(const std::string& phrase)>;
    // A problem the user should be told about (no microphone, a device that vanished,
    // dictation not installed for a language). The text is a complete Chinese sentence.
    using ProblemHandler = std::function<void(const std::string& message)>;

    virtual ~SpeechRecognizer() = default;

    // Sets up for the language and starts listening; false when no recognizer for it exists.
    // Without a phrase list the recognizer reports free dictation.
    virtual bool startRecognition(RecognitionLanguage language) = 0;
    // Stops listening; no phrase event follows.
    virtual void stopRecognition() = 0;
    // From now on only these phrases are reported, exactly as listed. Replaces any earlier list.
    virtual void setPhraseList(const std::vector<std::string>& phrases) = 0;
    // The microphone check / training dialog, modal; false when recognition is not set up.
    virtual bool showTrainingDialog() = 0;
    // The recognizer's settings (microphone, models, strictness), modal: what the speech
    // platform's control panel is elsewhere. A back end without settings shows nothing.
    virtual void showSettingsDialog() = 0;

    void setPhraseHandler(PhraseHandler handler) { phraseHandler_ = std::move(handler); }
    void setProblemHandler(ProblemHandler handler) { problemHandler_ = std::move(handler); }

protected:
    void reportPhrase(const std::string& phrase) const {
        if (phraseHandler_) phraseHandler_(phrase);
    }
    void reportProblem(const std::string& message) const {
        if (problemHandler_) problemHandler_(message);
    }

private:
    PhraseHandler phraseHandler_;
    ProblemHandler problemHandler_;
};

}  // namespace orvoca
