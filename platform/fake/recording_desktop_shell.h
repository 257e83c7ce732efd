// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/desktop_shell.h"

namespace orvoca {

// Records what would have been opened or started; only the programs named installed can start.
class RecordingDesktopShell final : public DesktopShell {
public:
    void open(const std::string& path) override { opened.push_back(path); }
    bool start(const std::vector<std::string>& argv) override {
        // The empty check comes first because front() on an empty vector is undefined. A refused
        // start leaves no entry in started.
        if (argv.empty() || !isInstalled(argv.front())) return false;
        started.push_back(argv);
        return true;
    }
    bool isInstalled(const std::string& program) const override {
        // Exact match on the name, with no PATH search: "gedit" in the set does not cover
        // "/usr/bin/gedit".
        return installed.count(program) > 0;
    }

    // Empty at first, so start() fails until the test adds names; open() does not consult it.
    std::set<std::string> installed;
    std::vector<std::string> opened;
    std::vector<std::vector<std::string>> started;
};

class RecordingHyperlink final : public Hyperlink {
public:
    bool open(LinkKind kind, const std::string& target) override {
        opened.emplace_back(kind, target);
        return opens;
    }
    std::vector<std::pair<LinkKind, std::string>> opened;
    bool opens = true;  // false: as on a desktop without a browser or mailer
};

}  // namespace orvoca
