// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The speech back end's windows (语音训练, 用户管理 with 语音设置), over the active window.

#include "platform/dialogs.h"
#include "platform/speech_windows.h"

namespace orvoca {

class QtSpeechWindows final : public SpeechWindows {
public:
    // `dialogs` asks and tells in 用户管理.
    explicit QtSpeechWindows(Dialogs& dialogs) : dialogs_(dialogs) {}

    void showTraining(VoiceTraining& training) override;
    void showUsers(SpeechUserList& users, const SpeechSetupCheck& check) override;

private:
    Dialogs& dialogs_;
};

}  // namespace orvoca
