// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <memory>

#include "platform/clipboard.h"

namespace orvoca {

// The desktop clipboard and primary selection through Qt. Needs a QGuiApplication; without one
// it holds nothing and setting does nothing.
class QtClipboard final : public Clipboard {
public:
    std::string text() const override;
    void setText(std::string_view text) override;
    std::string selectionText() const override;
    void setSelectionText(std::string_view text) override;
    bool waitUntilRead(std::chrono::milliseconds limit) override;

private:
    // Set when another program (or this one) reads the text last set.
    std::shared_ptr<bool> read_ = std::make_shared<bool>(false);
};

}  // namespace orvoca
