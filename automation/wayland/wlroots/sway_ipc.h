// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// sway's IPC socket (SWAYSOCK): the window frames a Wayland client cannot learn (for clicks
// relative to the active window) and the window states sway 1.7 does not take through the
// foreign toplevel requests (maximise as fullscreen, minimise into the scratchpad). Commands
// name windows by their container id only, never by text from outside.

#include <optional>
#include <string>
#include <vector>

namespace orvoca::automation {

struct SwayRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

struct SwayWindow {
    long id = 0;
    std::string title;
    std::string appId;
    bool focused = false;
    bool inScratchpad = false;
    SwayRect rect;  // outer frame, in layout coordinates
};

struct SwayTree {
    SwayRect layout;  // all outputs together
    std::vector<SwayWindow> windows;
};

class SwayIpc {
public:
    // The socket of SWAYSOCK; nothing when it is not set.
    static std::optional<SwayIpc> fromEnvironment();

    std::optional<SwayTree> tree() const;
    // Runs one command on one window, as "[con_id=ID] COMMAND"; false when sway refused it.
    bool onWindow(long id, const std::string& command) const;

private:
    explicit SwayIpc(std::string path) : path_(std::move(path)) {}
    std::optional<std::string> request(unsigned type, const std::string& payload) const;

    std::string path_;
};

}  // namespace orvoca::automation
