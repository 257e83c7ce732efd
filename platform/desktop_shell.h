// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Opening things as the desktop does, and starting programs. Never through a shell command line.

#include <string>
#include <vector>

namespace orvoca {

class DesktopShell {
public:
    virtual ~DesktopShell() = default;
    // The default action for a path, as a double click in the file manager: an executable
    // starts, a document opens in its application, a folder opens. Does not wait.
    virtual void open(const std::string& path) = 0;
    // Starts a program with an argument vector (argv[0] is looked up on PATH) without waiting.
    // False when it cannot be started.
    virtual bool start(const std::vector<std::string>& argv) = 0;
    // Whether a program of that name is installed (found on PATH or given as an executable path).
    virtual bool isInstalled(const std::string& program) const = 0;
};

// The hidden hyperlink control: opens a target as a click on a link of that kind would.
enum class LinkKind { WebAddress, EmailAddress };

class Hyperlink {
public:
    virtual ~Hyperlink() = default;
    // False when nothing on this desktop took it (no browser, no e-mail program).
    virtual bool open(LinkKind kind, const std::string& target) = 0;
};

}  // namespace orvoca
