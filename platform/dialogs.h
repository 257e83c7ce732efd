// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The one door for every modal prompt: message boxes, the input box and file dialogs.

#include <optional>
#include <string>

namespace orvoca {

enum class MessageButtons { Ok, OkCancel, YesNo, YesNoCancel };
enum class MessageIcon { None, Information, Question, Warning, Critical };
enum class MessageAnswer { Ok, Cancel, Yes, No };
// AboveAll: kept above every window and brought to the front, for a question that arrives on its
// own while the user works elsewhere.
enum class MessageLayer { Normal, AboveAll };

class Dialogs {
public:
    virtual ~Dialogs() = default;
    virtual MessageAnswer message(const std::string& text, const std::string& title,
                                  MessageButtons buttons = MessageButtons::Ok,
                                  MessageIcon icon = MessageIcon::None,
                                  MessageLayer layer = MessageLayer::Normal) = 0;
    // nullopt when cancelled.
    virtual std::optional<std::string> input(const std::string& prompt, const std::string& title,
                                             const std::string& proposed) = 0;
    // filter in the "description|pattern" form; nullopt when cancelled.
    virtual std::optional<std::string> openFile(const std::string& title, const std::string& folder,
                                                const std::string& filter) = 0;
    virtual std::optional<std::string> saveFile(const std::string& title, const std::string& folder,
                                                const std::string& filter) = 0;
};

}  // namespace orvoca
