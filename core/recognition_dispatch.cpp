// SPDX-License-Identifier: GPL-3.0-or-later
// What a recognised phrase means: a control phrase, a scheme command or text to type.

#include <array>

#include "commands/text_entry.h"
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
    HeardRecord record;
    record.time = std::chrono::system_clock::now();
    record.text = text;
    record.score = services_.recognizer.currentPhraseDetails().score;
    record.outcome = carryOutPhrase(text, record.scheme);
    services_.history.add(std::move(record));
}

std::string VoiceControl::carryOutPhrase(const std::string& text, std::string& scheme) {
    // Control phrases come first, in every mode and also while paused.
    for (std::size_t i = 0; i < controlPhrases.size(); ++i) {
        if (text == controlPhrases[i]) {
            kControlEffects[i](*this);
            return "控制：" + text;
        }
    }
    if (state_.paused) return "暂停中，未执行";
    if (auto grid = handleGridPhrase(text)) return *grid;

    const OperatingMode mode = currentOperatingMode();
    if (mode == OperatingMode::TextMode) {
        typeRecognizedText(text);
        return "打字";
    }
    services_.view.showRecognitionState(status::kRecognising);
    std::string outcome = "方案中没有此语音文字";
    // The active program's scheme first: its meaning of a phrase is the one meant here.
    auto entry = services_.programSchemes.findEntry(text);
    scheme = services_.programSchemes.schemeName();
    if (!entry) {
        entry = services_.store.findEntry(text);
        scheme = currentSchemeName_;
    }
    if (entry) {
        services_.dispatcher.executeCommand(entry->entry().commandText);
        outcome = entry->entry().commandText;
    } else {
        scheme.clear();
        if (mode == OperatingMode::MixedMode) {
            typeRecognizedText(text);
            outcome = "打字";
        }
    }
    services_.view.showRecognitionState(status::kIdle);
    return outcome;
}

std::optional<std::string> VoiceControl::handleGridPhrase(const std::string& text) {
    if (mouseGrid_ == nullptr) return std::nullopt;
    if (mouseGrid_->isShown()) {
        // Only the grid's words are heard while it is shown; anything else is dropped.
        const auto command = gridCommandOf(language_, text);
        if (!command) return "鼠标网格显示中，未执行";
        mouseGrid_->carryOut(*command);
        return "鼠标网格：" + text;
    }
    // Dictation types every phrase, this one too.
    if (currentOperatingMode() == OperatingMode::TextMode || text != mouseGridPhrase(language_))
        return std::nullopt;
    mouseGrid_->open();
    return "打开鼠标网格";
}

void VoiceControl::typeRecognizedText(const std::string& text) {
    // On our clipboard the text stays afterwards: the paste may happen after we return.
    enterText(services_.automation, services_.clipboard, services_.textRoute, text,
              AfterPaste::KeepText);
}

void VoiceControl::pauseControl() {
    state_.paused = true;
    services_.view.showRecognitionState(status::kPaused);
}

void VoiceControl::resumeControl() {
    state_.paused = false;
    services_.view.showRecognitionState(status::kIdle);
}

void VoiceControl::whilePaused(const std::function<void()>& modalWindow) {
    if (state_.paused) {
        modalWindow();
        return;
    }
    pauseControl();
    modalWindow();
    resumeControl();
}

void VoiceControl::setPaused(bool paused) {
    state_.paused = paused;
}

}  // namespace orvoca
