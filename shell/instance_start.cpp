// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/instance_start.h"

namespace orvoca {

StartDecision decideStart(InstanceMark& mark, ReaderChannelSender& readerChannel, Dialogs& dialogs,
                          const std::string& argumentText) {
    // A mark that cannot be created counts as ours: the program runs without it.
    if (mark.tryAcquire() == InstanceMarkResult::HeldElsewhere) {
        if (argumentText.empty()) {
            dialogs.message("程序已经启动，无需再运行一次。", "", MessageButtons::Ok,
                            MessageIcon::None);
            return StartDecision::Exit;
        }
        if (readerChannel.send(argumentText, kReaderChannelTimeoutMs)) return StartDecision::Exit;
    }
    // A file argument means the compact reader, never the main window.
    return argumentText.empty() ? StartDecision::Continue : StartDecision::CompactReader;
}

}  // namespace orvoca
