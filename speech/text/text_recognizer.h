// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A recognizer whose "speech" is text: every UTF-8 line that arrives on a per-user local channel
// is one recognised phrase. Lets tests and scripts speak to a running voicecontrol.

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "platform/settings.h"
#include "platform/speech_recognizer.h"

class QLocalSocket;

namespace orvoca {

class LocalSocketServer;

// The channel of this user: $ORVOCA_TEXT_RECOGNIZER_CHANNEL when set, otherwise a socket named
// after the user id in the user's runtime folder (userRuntimeFolder); empty when there is none.
std::string textRecognizerChannelName();

// Hands one phrase to the text recognizer listening on the channel. False when nobody listens,
// the phrase holds a line break or the write does not finish within the timeout. True means
// written, not handled: a recognizer that is not started drops it.
bool sendPhraseToTextRecognizer(const std::string& phrase, int timeoutMs,
                                const std::string& channelName = textRecognizerChannelName());

// Offers the languages listed in the setting "textRecognizerLanguages" (codes "0", "1", comma
// separated; default both). The phrase list is kept but not enforced: the sender is the
// recognizer here, so every line is reported, which mixed mode then types when no entry
// matches. Must live on the user-interface thread; phrases are reported there, and only while
// recognition is started.
class TextRecognizer final : public SpeechRecognizer {
public:
    explicit TextRecognizer(Settings& settings,
                            const std::string& channelName = textRecognizerChannelName());
    ~TextRecognizer() override;
    TextRecognizer(const TextRecognizer&) = delete;
    TextRecognizer& operator=(const TextRecognizer&) = delete;

    bool offers(RecognitionLanguage language) override;
    void setPhraseList(const std::vector<std::string>& phrases) override;
    // There is nothing to train: says so and is true while started, false otherwise.
    bool showTrainingDialog() override;
    // The sender is the recognizer here: there is nothing to set.
    void showSpeechUsersDialog() override {}

    // The list given since the last start; empty while dictating.
    const std::vector<std::string>& phraseList() const { return phraseList_; }

private:
    bool startListening(RecognitionLanguage language) override;
    void stopListening() override;
    bool listen();
    void accept(QLocalSocket* socket);
    void readLines(QLocalSocket* socket, bool ended);
    void queue(const std::string& phrase);
    void deliverPending();

    Settings& settings_;
    std::string channelName_;
    std::unique_ptr<LocalSocketServer> server_;
    std::vector<std::string> phraseList_;
    std::deque<std::string> pending_;
    bool started_ = false;
    bool deliveryQueued_ = false;
};

}  // namespace orvoca
