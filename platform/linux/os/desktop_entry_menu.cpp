// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/linux/os/desktop_entry_menu.h"

#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <optional>
#include <system_error>

#include "platform/linux/os/desktop_entry_exec.h"

namespace orvoca {
namespace {

// Writes, checks and removes one desktop entry that offers the program for plain text files.
// install() and pointsAtThisProgram() both take the Exec value from execValue(), so the check is
// an exact text comparison with what install() would write now. An empty folder means there is no
// place for the entry, and installing, checking and removing then all return false.
constexpr const char* kEntryFileName = "orvoca-reader.desktop";

// The Exec value of the [Desktop Entry] group, as written in the file.
std::optional<std::string> storedExec(const std::filesystem::path& file) {
    std::ifstream in(file);
    bool inMainGroup = false;
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.starts_with('[')) {
            // Any other group header, such as one for a desktop action, ends the main group, so
            // the Exec lines below it are not taken.
            inMainGroup = line == "[Desktop Entry]";
        } else if (inMainGroup && line.starts_with("Exec=")) {
            return line.substr(5);
        }
    }
    return std::nullopt;
}

}  // namespace

std::filesystem::path userApplicationsFolder() {
    // A relative value is passed over, as the XDG base directory rules ask, and HOME is tried
    // next.
    if (const char* data = std::getenv("XDG_DATA_HOME"); data != nullptr && data[0] == '/')
        return std::filesystem::path(data) / "applications";
    if (const char* home = std::getenv("HOME"); home != nullptr && home[0] == '/')
        return std::filesystem::path(home) / ".local/share/applications";
    return {};
}

DesktopEntryMenu::DesktopEntryMenu(std::filesystem::path program,
                                   std::filesystem::path applicationsFolder)
    : program_(std::move(program)), folder_(std::move(applicationsFolder)) {}

std::filesystem::path DesktopEntryMenu::entryFile() const {
    return folder_.empty() ? std::filesystem::path{} : folder_ / kEntryFileName;
}

std::string DesktopEntryMenu::execValue() const {
    return desktopEntryExec(program_, " %f");
}

bool DesktopEntryMenu::pointsAtThisProgram() const {
    if (folder_.empty()) return false;
    // A missing file or Exec line gives nullopt, which never equals a string, so the result is
    // false.
    return storedExec(entryFile()) == execValue();
}

bool DesktopEntryMenu::install() {
    if (folder_.empty()) return false;
    std::error_code ec;
    std::filesystem::create_directories(folder_, ec);
    // Written whole beside the entry and renamed over it: a file manager never reads half of it.
    const auto part =
        folder_ / (std::string(kEntryFileName) + ".part" + std::to_string(::getpid()));
    {
        std::ofstream out(part, std::ios::trunc);
        out << "[Desktop Entry]\n"
            << "Type=Application\n"
            << "Name=" << kTextFileMenuText << "\n"
            << "Exec=" << execValue() << "\n"
            << "MimeType=text/plain;\n"
            << "NoDisplay=true\n"
            << "Terminal=false\n";
        // Closing flushes the buffer, so a write error such as a full disk shows in the stream
        // state before the rename replaces the old entry.
        out.close();
        if (!out) {
            std::filesystem::remove(part, ec);
            return false;
        }
    }
    std::filesystem::rename(part, entryFile(), ec);
    if (!ec) return true;
    std::filesystem::remove(part, ec);
    return false;
}

bool DesktopEntryMenu::remove() {
    if (folder_.empty()) return false;
    std::error_code ec;
    // An entry that is already gone sets no error, so removing twice still returns true.
    std::filesystem::remove(entryFile(), ec);
    return !ec;
}

}  // namespace orvoca
