// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <filesystem>

#include "platform/session_autostart.h"

namespace orvoca {

// An XDG autostart entry ($XDG_CONFIG_HOME/autostart/orvoca-voicecontrol.desktop) that starts
// the program at login; enabled while the file is there.
class XdgAutostart final : public SessionAutostart {
public:
    explicit XdgAutostart(std::filesystem::path program) : program_(std::move(program)) {}
    bool isEnabled() const override;
    bool setEnabled(bool enabled) override;

    static std::filesystem::path entryFile();

private:
    std::filesystem::path program_;
};

}  // namespace orvoca
