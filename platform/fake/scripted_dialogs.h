// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Dialogs for tests: records every prompt and gives the prepared answers in order, so no modal
// box ever blocks. With no prepared answer a message gets its first button (OK or Yes) and an
// input or file dialog is cancelled.

#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "platform/dialogs.h"

namespace orvoca {

class ScriptedDialogs final : public Dialogs {
public:
    struct Shown {
        std::string kind;  // "message", "input", "open", "save"
        std::string text;  // message text or prompt
        std::string title;
        MessageButtons buttons = MessageButtons::Ok;
        MessageIcon icon = MessageIcon::None;
        std::string filter;  // of a file dialog
        MessageLayer layer = MessageLayer::Normal;
    };

    MessageAnswer message(const std::string& text, const std::string& title, MessageButtons buttons,
                          MessageIcon icon, MessageLayer layer = MessageLayer::Normal) override {
        shown.push_back({"message", text, title, buttons, icon, {}, layer});
        if (!answers.empty()) {
            MessageAnswer a = answers.front();
            answers.pop_front();
            return a;
        }
        const bool yesFirst =
            buttons == MessageButtons::YesNo || buttons == MessageButtons::YesNoCancel;
        return yesFirst ? MessageAnswer::Yes : MessageAnswer::Ok;
    }
    std::optional<std::string> input(const std::string& prompt, const std::string& title,
                                     const std::string& proposed) override {
        shown.push_back({"input",
                         prompt,
                         title,
                         MessageButtons::Ok,
                         MessageIcon::None,
                         {},
                         MessageLayer::Normal});
        lastProposed = proposed;
        return nextText();
    }
    std::optional<std::string> openFile(const std::string& title, const std::string& folder,
                                        const std::string& filter) override {
        shown.push_back({"open", folder, title, MessageButtons::Ok, MessageIcon::None, filter,
                         MessageLayer::Normal});
        return nextText();
    }
    std::optional<std::string> saveFile(const std::string& title, const std::string& folder,
                                        const std::string& filter) override {
        shown.push_back({"save", folder, title, MessageButtons::Ok, MessageIcon::None, filter,
                         MessageLayer::Normal});
        return nextText();
    }

    // Texts shown in message boxes, in order.
    std::vector<std::string> messages() const {
        std::vector<std::string> texts;
        for (const auto& s : shown) {
            if (s.kind == "message") texts.push_back(s.text);
        }
        return texts;
    }

    std::deque<MessageAnswer> answers;
    std::deque<std::optional<std::string>> texts;  // answers of input and file dialogs
    std::vector<Shown> shown;
    std::string lastProposed;

private:
    std::optional<std::string> nextText() {
        if (texts.empty()) return std::nullopt;
        auto t = texts.front();
        texts.pop_front();
        return t;
    }
};

}  // namespace orvoca
