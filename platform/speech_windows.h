// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The windows the speech back end opens when the user asks for them. They live with the other
// windows and see the back end only through these interfaces.

#include "platform/speech_setup_check.h"
#include "platform/speech_user_list.h"
#include "platform/voice_training.h"

namespace orvoca {

class SpeechWindows {
public:
    virtual ~SpeechWindows() = default;
    // 语音训练, modal: returns when the user has closed it.
    virtual void showTraining(VoiceTraining& training) = 0;
    // 用户管理, modal, and from it each user's 语音设置.
    virtual void showUsers(SpeechUserList& users, const SpeechSetupCheck& check) = 0;
};

}  // namespace orvoca
