// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The dialog service on Qt: real message boxes, input box and file dialogs, in Chinese.

#include <QString>

#include "platform/dialogs.h"

namespace orvoca {

// The title of a box that the caller gives none: the program's name.
inline constexpr const char* kUntitledBoxTitle = "Orvoca";

class QtDialogs final : public Dialogs {
public:
    MessageAnswer message(const std::string& text, const std::string& title, MessageButtons buttons,
                          MessageIcon icon, MessageLayer layer = MessageLayer::Normal) override;
    std::optional<std::string> input(const std::string& prompt, const std::string& title,
                                     const std::string& proposed) override;
    std::optional<std::string> openFile(const std::string& title, const std::string& folder,
                                        const std::string& filter) override;
    std::optional<std::string> saveFile(const std::string& title, const std::string& folder,
                                        const std::string& filter) override;
};

// "description|pattern" (pairs may repeat: "a|*.x|b|*.y") as Qt's "description (pattern)" lines.
QString qtFileFilter(const std::string& filter);

}  // namespace orvoca
