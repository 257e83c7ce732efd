// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/clipboard.h"

namespace orvoca {

// The desktop clipboard through Qt. Needs a QGuiApplication; without one it holds nothing and
// setting does nothing.
class QtClipboard final : public Clipboard {
public:
    std::string text() const override;
    void setText(std::string_view text) override;
};

}  // namespace orvoca
