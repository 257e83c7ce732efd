// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The first decision of voicecontrol: one instance per user, and a start with a file argument
// hands the file to the running instance's reader. A second start without one asks the running
// instance, over the single-instance channel, to show its window.

#include <functional>
#include <string>
#include <string_view>

#include "platform/dialogs.h"
#include "platform/instance_mark.h"
#include "platform/reader_channel.h"

namespace orvoca {

enum class StartDecision {
    Continue,       // go on with the main window
    CompactReader,  // read the file of the argument text in the compact reader, then end
    Exit,           // end the process with exit code 0
};

// The single-instance channel: a socket beside the mark, and its only message.
inline constexpr std::string_view kInstanceChannelName = "Orvoca";
inline constexpr std::string_view kShowWindowRequest = "show";

StartDecision decideStart(InstanceMark& mark, ReaderChannelSender& readerChannel,
                          ReaderChannelSender& instanceChannel, Dialogs& dialogs,
                          const std::string& argumentText);

// The running instance's end of the single-instance channel: every show request calls `show`.
// False when the channel cannot be opened (the program runs without it).
bool showOnRequest(ReaderChannelListener& instanceChannel, std::function<void()> show);

}  // namespace orvoca
