// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/voice_control.h"

#include "core/status_texts.h"

namespace orvoca {

VoiceControl::VoiceControl(VoiceControlServices services) : services_(services) {
    services_.recognizer.setPhraseHandler(
        [this](const std::string& phrase) { handleRecognizedPhrase(phrase); });
    services_.recognizer.setStoppedHandler([this] { recognitionStopped(); });
    services_.recognizer.setReadyHandler([this] { recognizerReady(); });
    services_.recognizer.setRejectionHandler([this](const RejectedUtterance& u) {
        services_.history.add(
            {std::chrono::system_clock::now(), u.phrase, u.score, "", "", u.rule});
    });
}

VoiceControl::~VoiceControl() {
    services_.recognizer.setPhraseHandler(nullptr);
    services_.recognizer.setStoppedHandler(nullptr);
    services_.recognizer.setReadyHandler(nullptr);
    services_.recognizer.setRejectionHandler(nullptr);
    attachMouseGrid(nullptr);
}

void VoiceControl::attachMouseGrid(MouseGrid* grid) {
    if (mouseGrid_ != nullptr) mouseGrid_->setShownHandler(nullptr);
    mouseGrid_ = grid;
    // Shown or closed by voice or by keys, the recognizer hears what now makes sense.
    if (mouseGrid_ != nullptr) mouseGrid_->setShownHandler([this](bool) { refreshPhraseList(); });
}

OperatingMode VoiceControl::currentOperatingMode() const {
    return mode_;
}

RecognitionLanguage VoiceControl::language() const {
    return language_;
}

void VoiceControl::selectOperatingMode(OperatingMode mode) {
    mode_ = mode;
    services_.view.showOperatingMode(mode);
}

void VoiceControl::selectLanguage(RecognitionLanguage language) {
    language_ = language;
    services_.view.showLanguage(language);
    if (followProgram()) refreshPhraseList();
}

void VoiceControl::setOperatingMode(OperatingMode mode) {
    selectOperatingMode(mode);
    services_.settings.setValue(Setting::OperatingMode, operatingModeCode(mode));
    // The recognizer is set up per mode (phrase list or dictation), so a running control restarts.
    if (state_.started) {
        // The new mode is already in place, so the start sets up for it. Leaving text mode without
        // a scheme ends stopped, with the no-scheme message shown.
        stopControl();
        startControl();
    }
}

void VoiceControl::setRecognitionLanguage(RecognitionLanguage language) {
    services_.view.showLanguage(language);
    services_.settings.setValue(Setting::Language, languageCode(language));
    language_ = language;
    // Schemes live in per-language folders: the loaded one no longer belongs to the language.
    unloadScheme();
}

const std::string& VoiceControl::currentSchemeName() const {
    return currentSchemeName_;
}

void VoiceControl::setCurrentSchemeName(const std::string& name) {
    currentSchemeName_ = name;
    services_.view.showSchemeName(name.empty() ? std::string(status::kNoScheme)
                                               : status::kSchemePrefix + name);
    // A program's scheme that is now the loaded one is not heard twice, and the other way round.
    if (followProgram()) refreshPhraseList();
}

void VoiceControl::unloadScheme() {
    stopControl();
    services_.store.closeScheme();
    currentSchemeName_.clear();
    services_.view.showSchemeName(status::kNoScheme);
    followProgram();
}

}  // namespace orvoca
