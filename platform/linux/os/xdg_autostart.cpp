// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/linux/os/xdg_autostart.h"

#include <fstream>
#include <string_view>
#include <system_error>

#include "platform/linux/os/xdg_user_dirs.h"

namespace orvoca {

std::optional<std::string> desktopEntryExec(const std::filesystem::path& program) {
    const std::string path = program.string();
    if (path.find_first_of("\r\n") != std::string::npos) return std::nullopt;
    // Inside double quotes, " ` $ \ take a backslash; then the string level doubles every
    // backslash, and % is the field-code character.
    std::string exec = "\"";
    for (const char c : path) {
        if (c == '"' || c == '`' || c == '$') {
            exec += "\\\\";
            exec += c;
        } else if (c == '\\') {
            exec += "\\\\\\\\";
        } else if (c == '%') {
            exec += "%%";
        } else {
            exec += c;
        }
    }
    return exec + "\"";
}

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
        return !ec;
    }
    const auto exec = desktopEntryExec(program_);
    if (!exec) return false;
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
            << *exec
            << "\n"
               "Icon=orvoca\n"
               "Terminal=false\n";
        if (!out.flush()) {
            std::filesystem::remove(written, ec);
            return false;
        }
    }
    std::filesystem::rename(written, file, ec);
    if (!ec) return true;
    std::error_code ignored;
    std::filesystem::remove(written, ignored);
    return false;
}

}  // namespace orvoca
