// SPDX-License-Identifier: GPL-3.0-or-later
#include "windows/user_management.h"

namespace orvoca {

// Opens the recognizer's users dialog, but not while control is running: any answer except Ok
// leaves control as it is and opens nothing. Stopped control is not restarted here.
void manageUsers(const WindowServices& services) {
    if (services.voiceControl.state().started) {
        const MessageAnswer answer =
            services.dialogs.message("在进行用户管理前，需要停止识别控制，你确定要继续么？",
                                     "继续么？", MessageButtons::OkCancel, MessageIcon::None);
        if (answer != MessageAnswer::Ok) return;
        services.voiceControl.stopControl();
    }
    services.recognizer.showSpeechUsersDialog();
}

}  // namespace orvoca
