// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The voice control core: recognised phrases to control actions, commands or typed text;
// start, stop and pause; the current language, mode and scheme name (one source of truth).

#include <functional>
#include <string>
#include <vector>

#include "commands/automation_binding.h"
#include "commands/command_dispatcher.h"
#include "commands/text_entry.h"
#include "core/mouse_grid.h"
#include "core/program_schemes.h"
#include "core/recognition_history.h"
#include "core/voice_control_types.h"
#include "core/voice_control_view.h"
#include "platform/clipboard.h"
#include "platform/settings.h"
#include "platform/speech_recognizer.h"
#include "schemes/scheme_store.h"

namespace orvoca {

struct VoiceControlServices {
    SpeechRecognizer& recognizer;
    SchemeStore& store;
    ProgramSchemes& programSchemes;
    RecognitionHistory& history;
    const CommandDispatcher& dispatcher;
    Clipboard& clipboard;
    const AutomationBinding& automation;
    Settings& settings;
    VoiceControlView& view;
    // How dictated text reaches the active window.
    TextRoute textRoute = TextRoute::Clipboard;
};

class VoiceControl {
public:
    // Starts with language Chinese, CommandMode, not started, not paused, no scheme; shows nothing
    // until told. Connects itself to the recognizer's phrase and stop events.
    explicit VoiceControl(VoiceControlServices services);
    // Disconnects from the recognizer, which may outlive the core.
    ~VoiceControl();
    VoiceControl(const VoiceControl&) = delete;
    VoiceControl& operator=(const VoiceControl&) = delete;

    // Recognition dispatch.
    void handleRecognizedPhrase(const std::string& text);
    void typeRecognizedText(const std::string& text);
    void pauseControl();
    void resumeControl();
    // Runs a modal window with recognition paused, so that phrases heard while it is open are no
    // commands; resumes afterwards unless control was paused before.
    void whilePaused(const std::function<void()>& modalWindow);

    // Mode and language chosen by the user: shown, stored, and acted upon.
    void setOperatingMode(OperatingMode mode);
    void setRecognitionLanguage(RecognitionLanguage language);
    OperatingMode currentOperatingMode() const;
    RecognitionLanguage language() const;
    // For this run only (start-up restore, start-up scheme, wizard): shown, not stored,
    // nothing restarted or unloaded.
    void selectOperatingMode(OperatingMode mode);
    void selectLanguage(RecognitionLanguage language);

    // Lifecycle.
    void startControl();
    void stopControl();
    // The recognizer stopped by itself (a vanished microphone): control is no longer started.
    void recognitionStopped();
    // The recognizer that was starting hears now: a started control says so.
    void recognizerReady();
    void refreshPhraseList();
    // Phrases the recognizer listens for beside the scheme's and the control phrases while some
    // window waits for them (a countdown's "取消"); empty when none. The list follows at once.
    void listenAlsoFor(std::vector<std::string> phrases);
    void blinkTick();
    const VoiceControlState& state() const;
    // The pause flag without the status text, for windows that pause around their own work.
    void setPaused(bool paused);

    // The current scheme: its name ("" when none) is shown as "方案:" + name or "方案:无".
    const std::string& currentSchemeName() const;
    void setCurrentSchemeName(const std::string& name);
    // Stop control, close the open scheme, empty the name, show "方案:无".
    void unloadScheme();

    // Voice training: the recognizer's training dialog, with the pause and set-up rules.
    void voiceTraining();

    // Another window is active: the scheme bound to its class joins the loaded one, and wins
    // where both have a phrase.
    void followActiveWindow(const std::string& windowClass);
    // What was heard lately, newest first.
    RecognitionHistory& history() { return services_.history; }

    // The scheme that goes with the active window ("" when none).
    const std::string& programSchemeName() const { return services_.programSchemes.schemeName(); }

    // The mouse grid that the grid phrase opens; while it is shown the recognizer hears its
    // words only. Without one the phrase is an ordinary one.
    void attachMouseGrid(MouseGrid* grid);

private:
    // The started state as startControl and the training set-up enter it, and its end.
    void markStarted();
    void markStopped();
    // startRecognition for the current language; on failure the user has been told why.
    bool startRecognizer();
    // While the grid is shown its words; otherwise the open scheme's voice texts in file order,
    // those of the active program's scheme, the grid phrase and the control phrases.
    std::vector<std::string> phraseList() const;
    // Opens the scheme of the active window's class for the language and the loaded scheme;
    // true when the phrases changed.
    bool followProgram();
    // What the phrase did, for the history: the outcome, and in `scheme` the scheme whose
    // entry ran.
    std::string carryOutPhrase(const std::string& text, std::string& scheme);
    // The grid's share of a phrase: its outcome, nothing when the phrase was not the grid's.
    std::optional<std::string> handleGridPhrase(const std::string& text);
    void trainWithDialog();

    VoiceControlServices services_;
    RecognitionLanguage language_ = RecognitionLanguage::Chinese;
    OperatingMode mode_ = OperatingMode::CommandMode;
    VoiceControlState state_;
    std::string currentSchemeName_;
    std::vector<std::string> extraPhrases_;
    bool secondActiveIcon_ = false;
    MouseGrid* mouseGrid_ = nullptr;
    std::string activeClass_;
};

}  // namespace orvoca
