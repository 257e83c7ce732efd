// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <chrono>
#include <string>
#include <string_view>

namespace orvoca {

// The system clipboard's plain text. Setting replaces every other content.
class Clipboard {
public:
    virtual ~Clipboard() = default;
    virtual std::string text() const = 0;
    virtual void setText(std::string_view text) = 0;
    // The primary selection of the desktop (what some terminals paste, xterm's Shift+Insert);
    // where there is none it holds nothing.
    virtual std::string selectionText() const { return {}; }
    virtual void setSelectionText(std::string_view) {}
    // Waits, with the event loop running, until another program has read the text last set
    // (either kind) or limit has passed; tells whether it was read. A paste reads the text only
    // after its keys arrived, which is after they were sent.
    virtual bool waitUntilRead(std::chrono::milliseconds) { return false; }
};

}  // namespace orvoca
