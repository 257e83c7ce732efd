// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/desktop_shell.h"

namespace orvoca {

// Executables are started directly with an argument vector; everything else goes to the
// desktop's handler for the file (its default application, the file manager for a folder).
class QtDesktopShell final : public DesktopShell {
public:
    void open(const std::string& path) override;
    bool start(const std::vector<std::string>& argv) override;
    bool isInstalled(const std::string& program) const override;
};

}  // namespace orvoca
