// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Forced shutdown, restart and log-off after a short countdown that any key, any click or the
// phrase "取消" stops: a misheard phrase must not cost the user unsaved work.

#include <chrono>
#include <functional>

#include "platform/power_control.h"

namespace orvoca {

class SpeechRecognizer;
class VoiceControl;

inline constexpr std::chrono::seconds kPowerCountdownLength{10};
inline constexpr const char* kCancelPhrase = "取消";

class PowerCountdown final : public PowerControl {
public:
    // Called with the countdown's cancel action when a countdown begins, and with an empty
    // function when it has ended.
    using CancelPhraseHook = std::function<void(const std::function<void()>& cancel)>;

    explicit PowerCountdown(PowerControl& power,
                            std::chrono::milliseconds length = kPowerCountdownLength)
        : power_(power), length_(length) {}
    void setCancelPhraseHook(CancelPhraseHook hook) { hook_ = std::move(hook); }

    // Each shows its countdown, modal, and acts only when the countdown has run out.
    void powerOff() override;
    void reboot() override;
    void logOff() override;

private:
    enum class Action { PowerOff, Reboot, LogOff };
    // True when the countdown ran out; false when the user stopped it.
    bool ranOut(Action action);

    PowerControl& power_;
    std::chrono::milliseconds length_;
    CancelPhraseHook hook_;
};

// "取消" heard by the recognizer stops the countdown: while one runs, the recognizer listens for
// it too and hands it over at once, although the phrase that opened the countdown is still being
// handled.
PowerCountdown::CancelPhraseHook cancelByPhrase(SpeechRecognizer& recognizer,
                                                VoiceControl& control);

}  // namespace orvoca
