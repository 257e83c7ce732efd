// SPDX-License-Identifier: GPL-3.0-or-later
// What a recognised phrase means: a control phrase, a scheme command or text to type.

#include <array>

#include "commands/paste.h"
#include "core/status_texts.h"
#include "core/voice_control.h"

namespace orvoca {
namespace {

// The effect of each control phrase, in the order of controlPhrases.
using ControlEffect = void (*)(VoiceControl&);
constexpr std::array<ControlEffect, controlPhrases.size()> kControlEffects{
    [](VoiceControl& c) { c.pauseControl(); },
    [](VoiceControl& c) { c.resumeControl(); },
    [](VoiceControl& c) { c.stopControl(); },
    [](VoiceControl& c) { c.voiceTraining(); },
    [](VoiceControl& c) { c.setOperatingMode(OperatingMode::CommandMode); },
    [](VoiceControl& c) { c.setOperatingMode(OperatingMode::TextMode); },
    [](VoiceControl& c) { c.setOperatingMode(OperatingMode::MixedMode); },
};

}  // namespace

void VoiceControl::handleRecognizedPhrase(const std::string& text) {
    // Control phrases come first, in every mode and also while paused.
    for (std::size_t i = 0; i < controlPhrases.size(); ++i) {
        if (text == controlPhrases[i]) {
            kControlEffects[i](*this);
            return;
        }
    }
    if (state_.paused) return;
    if (handleGridPhrase(text)) return;

    const OperatingMode mode = currentOperatingMode();
    if (mode == OperatingMode::TextMode) {
        typeRecognizedText(text);
        return;
    }
    services_.view.showRecognitionState(status::kRecognising);
    // The active program's scheme first: its meaning of a phrase is the one meant here.
    auto entry = services_.programSchemes.findEntry(text);
    if (!entry) entry = services_.store.findEntry(text);
    if (entry) {
        services_.dispatcher.executeCommand(entry->commandText);
    } else if (mode == OperatingMode::MixedMode) {
        typeRecognizedText(text);
    }
    services_.view.showRecognitionState(status::kIdle);
}

bool VoiceControl::handleGridPhrase(const std::string& text) {
    if (mouseGrid_ == nullptr) return false;
    if (mouseGrid_->isShown()) {
        // Only the grid's words are heard while it is shown; anything else is dropped.
        if (const auto command = gridCommandOf(language_, text)) mouseGrid_->carryOut(*command);
        return true;
    }
    // Dictation types every phrase, this one too.
    if (currentOperatingMode() == OperatingMode::TextMode || text != mouseGridPhrase(language_))
        return false;
    mouseGrid_->open();
    return true;
}

void VoiceControl::typeRecognizedText(const std::string& text) {
    // The text stays on the clipboard afterwards: the paste may happen after we return.
    pasteIntoActiveWindow(services_.automation, services_.clipboard, text, AfterPaste::KeepText);
}

void VoiceControl::pauseControl() {
    state_.paused = true;
    services_.view.showRecognitionState(status::kPaused);
}

void VoiceControl::resumeControl() {
    state_.paused = false;
    services_.view.showRecognitionState(status::kIdle);
}

void VoiceControl::setPaused(bool paused) {
    state_.paused = paused;
}

}  // namespace orvoca
