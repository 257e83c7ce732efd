// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <vector>

#include "platform/clipboard.h"

namespace orvoca {

// An in-process clipboard that also remembers every text put on it, in order.
class MemoryClipboard final : public Clipboard {
public:
    std::string text() const override { return text_; }
    void setText(std::string_view text) override {
        text_ = std::string(text);
        history_.push_back(text_);
    }
    const std::vector<std::string>& history() const { return history_; }

private:
    std::string text_;
    std::vector<std::string> history_;
};

}  // namespace orvoca
