// SPDX-License-Identifier: GPL-3.0-or-later
#include "windows/instance_start.h"

namespace orvoca {

StartDecision decideStart(InstanceMark& mark, ReaderChannelSender& readerChannel,
                          ReaderChannelSender& instanceChannel, Dialogs& dialogs,
                          const std::string& argumentText) {
    // A mark that cannot be created counts as ours: the program runs without it.
    if (mark.tryAcquire() == InstanceMarkResult::HeldElsewhere) {
        if (argumentText.empty()) {
            dialogs.message("程序已经启动，无需再运行一次。", "", MessageButtons::Ok,
                            MessageIcon::None);
            // Its window may be hidden with no tray icon to click: the running one shows it.
            instanceChannel.send(kShowWindowRequest, kReaderChannelTimeoutMs);
            return StartDecision::Exit;
        }
        if (readerChannel.send(argumentText, kReaderChannelTimeoutMs)) return StartDecision::Exit;
    }
    // A file argument means the compact reader, never the main window.
    return argumentText.empty() ? StartDecision::Continue : StartDecision::CompactReader;
}

bool showOnRequest(ReaderChannelListener& instanceChannel, std::function<void()> show) {
    return instanceChannel.listen([show = std::move(show)](const std::string& message) {
        if (message == kShowWindowRequest) show();
    });
}

}  // namespace orvoca
