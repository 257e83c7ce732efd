// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/linux/os/xdg_autostart.h"

#include <fstream>
#include <system_error>

#include "platform/linux/os/desktop_entry_exec.h"
#include "platform/linux/os/xdg_user_dirs.h"

namespace orvoca {

// Uses the presence of one desktop entry as the autostart switch: isEnabled() looks for it, and
// setEnabled() removes it or writes it anew, both at the path from entryFile().
std::filesystem::path XdgAutostart::entryFile() {
    return configHome() / "autostart" / "orvoca-voicecontrol.desktop";
}

bool XdgAutostart::isEnabled() const {
    std::error_code ec;
    return std::filesystem::exists(entryFile(), ec);
}

bool XdgAutostart::setEnabled(bool enabled) {
    std::error_code ec;
    const auto file = entryFile();
    if (!enabled) {
        std::filesystem::remove(file, ec);
        // remove() reports no error for a missing file, so switching off twice succeeds.
        return !ec;
    }
    std::filesystem::create_directories(file.parent_path(), ec);
    if (ec) return false;
    // Written beside the entry and renamed over it: the session never reads half a file.
    auto written = file;
    written += ".new";
    {
        std::ofstream out(written, std::ios::binary | std::ios::trunc);
        out << "[Desktop Entry]\n"
               "Type=Application\n"
               "Name=Orvoca 语音控制\n"
               "Comment=登录时启动 Orvoca 语音控制\n"
               "Exec="
            << desktopEntryExec(program_)
            << "\n"
               "Icon=orvoca\n"
               "Terminal=false\n";
        // Catches a failed open as well as a failed write, since the stream stays in its failed
        // state.
        if (!out.flush()) {
            std::filesystem::remove(written, ec);
            return false;
        }
    }
    // The block above has closed the stream. The rename also replaces an existing entry, so
    // enabling again updates the program path.
    std::filesystem::rename(written, file, ec);
    if (!ec) return true;
    std::error_code ignored;
    std::filesystem::remove(written, ignored);
    return false;
}

}  // namespace orvoca
