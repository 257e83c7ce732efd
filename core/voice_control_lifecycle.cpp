// SPDX-License-Identifier: GPL-3.0-or-later
// Starting and stopping voice control, the recognizer's phrase list and the blinking tray icon.

#include "core/status_texts.h"
#include "core/voice_control.h"

namespace orvoca {

void VoiceControl::startControl() {
    const bool textMode = currentOperatingMode() == OperatingMode::TextMode;
    // Command and mixed mode look phrases up in the scheme; dictation needs none. The scheme
    // test comes before the repeat test.
    if (!textMode && currentSchemeName_.empty()) {
        services_.view.showMessage(status::kNoSchemeLoadedMessage, status::kNoSchemeLoadedTitle);
        return;
    }
    if (state_.started) {
        services_.view.showMessage(status::kAlreadyStartedMessage, status::kAlreadyStartedTitle);
        return;
    }
    if (!startRecognizer()) return;
    if (!textMode) {
        // The bindings may have been edited since the window became active.
        followProgram();
        services_.recognizer.setPhraseList(phraseList());
    }
    markStarted();
}

void VoiceControl::followActiveWindow(const std::string& windowClass) {
    activeClass_ = windowClass;
    if (followProgram()) refreshPhraseList();
}

bool VoiceControl::followProgram() {
    return services_.programSchemes.follow(languageCode(language_), activeClass_,
                                           currentSchemeName_);
}

bool VoiceControl::startRecognizer() {
    if (services_.recognizer.startRecognition(language_)) return true;
    // A recognizer that is installed but cannot hear (no microphone) has told the user why; the
    // download hints are for a missing engine only.
    if (!services_.recognizer.offers(language_)) services_.view.openEngineDownloadWindow();
    return false;
}

void VoiceControl::markStarted() {
    services_.view.setBlinkTimerPeriod(status::kBlinkPeriodMs);
    state_.started = true;
    services_.view.showControlState(services_.recognizer.isStarting() ? status::kStarting
                                                                      : status::kStarted);
}

void VoiceControl::recognizerReady() {
    if (state_.started) services_.view.showControlState(status::kStarted);
}

void VoiceControl::stopControl() {
    // The recognizer goes quiet before any state changes, so no phrase meets a half-stopped core.
    services_.recognizer.stopRecognition();
    markStopped();
}

void VoiceControl::recognitionStopped() {
    if (state_.started) markStopped();
}

void VoiceControl::markStopped() {
    state_.started = false;
    services_.view.showControlState(status::kNotStarted);
    services_.view.setBlinkTimerPeriod(0);
    services_.view.showTrayIcon(TrayIconImage::Normal);
}

void VoiceControl::refreshPhraseList() {
    // The control phrases stay in the list: after an edit the user must still be able to say
    // "停止控制".
    if (state_.started && currentOperatingMode() != OperatingMode::TextMode) {
        services_.recognizer.setPhraseList(phraseList());
    }
}

void VoiceControl::listenAlsoFor(std::vector<std::string> phrases) {
    extraPhrases_ = std::move(phrases);
    refreshPhraseList();
}

void VoiceControl::blinkTick() {
    // A tick that was already queued when control stopped must not replace the normal icon.
    if (!state_.started) return;
    services_.view.showTrayIcon(secondActiveIcon_ ? TrayIconImage::Active2
                                                  : TrayIconImage::Active1);
    secondActiveIcon_ = !secondActiveIcon_;
}

const VoiceControlState& VoiceControl::state() const {
    return state_;
}

std::vector<std::string> VoiceControl::phraseList() const {
    if (mouseGrid_ != nullptr && mouseGrid_->isShown()) return mouseGridWords(language_);
    std::vector<std::string> texts;
    for (const CommandEntry& entry : services_.store.entries()) texts.push_back(entry.voiceText);
    for (const CommandEntry& entry : services_.programSchemes.entries())
        texts.push_back(entry.voiceText);
    if (mouseGrid_ != nullptr) texts.emplace_back(mouseGridPhrase(language_));
    texts.insert(texts.end(), phraseListControlPhrases.begin(), phraseListControlPhrases.end());
    texts.insert(texts.end(), extraPhrases_.begin(), extraPhrases_.end());
    return texts;
}

}  // namespace orvoca
