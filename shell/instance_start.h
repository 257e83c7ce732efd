// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The first decision of voicecontrol: one instance per user, and a start with a file argument
// hands the file to the running instance's reader.

#include <string>

#include "platform/dialogs.h"
#include "platform/instance_mark.h"
#include "platform/reader_channel.h"

namespace orvoca {

enum class StartDecision {
    Continue,       // go on with the main window
    CompactReader,  // read the file of the argument text in the compact reader, then end
    Exit,           // end the process with exit code 0
};

StartDecision decideStart(InstanceMark& mark, ReaderChannelSender& readerChannel, Dialogs& dialogs,
                          const std::string& argumentText);

}  // namespace orvoca
