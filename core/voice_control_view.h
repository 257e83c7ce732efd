// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the voice control core shows; the main window implements it, tests record it.

#include <string>

#include "core/voice_control_types.h"

namespace orvoca {

enum class TrayIconImage { Normal, Active1, Active2 };

class VoiceControlView {
public:
    virtual ~VoiceControlView() = default;
    // Select that radio button and unselect the others of its group.
    virtual void showLanguage(RecognitionLanguage language) = 0;
    virtual void showOperatingMode(OperatingMode mode) = 0;
    // Status bar fields "当前控制状态", "当前识别状态", "当前加载方案".
    virtual void showControlState(const std::string& text) = 0;
    virtual void showRecognitionState(const std::string& text) = 0;
    virtual void showSchemeName(const std::string& text) = 0;
    // The blink timer; 0 turns it off.
    virtual void setBlinkTimerPeriod(int milliseconds) = 0;
    // The tray icon's picture; its tooltip is always the window title.
    virtual void showTrayIcon(TrayIconImage image) = 0;
    // A message box with an OK button only and no icon.
    virtual void showMessage(const std::string& text, const std::string& title) = 0;
    // The engine download hints, modal.
    virtual void openEngineDownloadWindow() = 0;
};

}  // namespace orvoca
