// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The speech back end's recognizer with its library (platform/speech_library.h) loaded when it is
// first needed: prepare() loads it on a thread of its own, so the window that asks first is not
// held up; any other call that needs it loads it at once. Without the library nothing is offered,
// and the user is told once which file is missing.

#include <QObject>
#include <filesystem>
#include <functional>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/settings.h"
#include "platform/shared_library.h"
#include "platform/speech_recognizer.h"
#include "platform/speech_windows.h"

namespace orvoca {

class LateRecognizer final : public SpeechRecognizer {
public:
    LateRecognizer(std::filesystem::path library, Settings& settings, SpeechWindows& windows);
    ~LateRecognizer() override;

    bool offers(RecognitionLanguage language) override;
    SpeechAvailability availability() override;
    void prepare(RecognitionLanguage language, std::function<void(bool offered)> done) override;
    bool isStarting() const override;
    void setPhraseList(const std::vector<std::string>& phrases) override;
    bool showTrainingDialog() override;
    void showSpeechUsersDialog() override;
    // Nothing until the library is loaded; the microphone handler is told when it is.
    std::string microphoneState() override;

    // True once the library was looked for (loaded or found missing).
    bool libraryLookedFor() const { return lookedFor_; }

protected:
    bool startListening(RecognitionLanguage language) override;
    void stopListening() override;

private:
    // The library's recognizer, loaded now if it was not; null without the library.
    SpeechRecognizer* recognizer();
    void adopt(std::unique_ptr<SharedLibrary> library);

    std::filesystem::path file_;
    Settings& settings_;
    SpeechWindows& windows_;
    std::unique_ptr<SharedLibrary> library_;
    std::unique_ptr<SpeechRecognizer> recognizer_;  // goes before its library
    bool lookedFor_ = false;
    std::optional<std::vector<std::string>> phrases_;  // the list given before loading
    std::vector<std::pair<RecognitionLanguage, std::function<void(bool)>>> waiting_;
    std::future<std::unique_ptr<SharedLibrary>> loading_;
    QObject context_;  // the loading thread's answer comes through its event queue
};

}  // namespace orvoca
