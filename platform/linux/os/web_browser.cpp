// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/linux/os/web_browser.h"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/linux/os/xdg_user_dirs.h"

namespace orvoca {
namespace {

// Started with an address, each shows it. Debian's www-browser is left out: a text browser with
// no terminal of its own shows nothing.
constexpr const char* kBrowserPrograms[] = {
    "x-www-browser", "firefox-esr", "firefox",   "chromium", "chromium-browser",
    "google-chrome", "epiphany",    "konqueror", "falkon",   "midori"};

// The semicolon belongs to the search text: without it, the http pattern would also match the
// start of longer scheme names. An entry that cannot be opened yields no lines and so counts as no
// handler.
bool handlesHttp(const std::filesystem::path& desktopEntry) {
    std::ifstream in(desktopEntry);
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("MimeType=", 0) == 0 &&
            (line.find("x-scheme-handler/http;") != std::string::npos ||
             line.find("x-scheme-handler/https;") != std::string::npos))
            return true;
    }
    return false;
}

// Looks into subfolders too and stops at the first match. A folder that is missing or unreadable
// sets the error code instead of throwing, and the answer is then false.
bool anyEntryHandlesHttp(const std::filesystem::path& folder) {
    std::error_code ec;
    std::filesystem::recursive_directory_iterator it(folder, ec), end;
    for (; !ec && it != end; it.increment(ec)) {
        if (it->path().extension() == ".desktop" && it->is_regular_file(ec) &&
            handlesHttp(it->path()))
            return true;
    }
    return false;
}

std::filesystem::path environmentPath(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && *value == '/' ? std::filesystem::path(value)
                                             : std::filesystem::path();
}

}  // namespace

// The user's own folder comes first. With neither variable set the list is
// ~/.local/share/applications, /usr/local/share/applications and /usr/share/applications; whether
// they exist is not checked here.
std::vector<std::filesystem::path> applicationFolders() {
    std::vector<std::filesystem::path> folders;
    const auto dataHome = environmentPath("XDG_DATA_HOME");
    folders.push_back((dataHome.empty() ? homeFolder() / ".local" / "share" : dataHome) /
                      "applications");
    const char* dirs = std::getenv("XDG_DATA_DIRS");
    std::istringstream list(dirs != nullptr && *dirs != '\0' ? dirs
                                                             : "/usr/local/share:/usr/share");
    for (std::string dir; std::getline(list, dir, ':');) {
        // Empty parts, as in "/a::/b", and relative ones are skipped.
        if (!dir.empty() && dir.front() == '/')
            folders.push_back(std::filesystem::path(dir) / "applications");
    }
    return folders;
}

bool webBrowserInstalled(const DesktopShell& shell,
                         const std::vector<std::filesystem::path>& applicationFolders) {
    // The checks run from cheap to costly: the named browser, then known program names, and only
    // then reading desktop entries from disk.
    if (const char* chosen = std::getenv("BROWSER"); chosen != nullptr && *chosen != '\0') {
        std::string program(chosen);
        // The variable may hold arguments and alternatives: "firefox %s:chromium" is cut to
        // "firefox". If that is not installed, the search goes on below.
        program = program.substr(0, program.find_first_of(" :"));
        if (shell.isInstalled(program)) return true;
    }
    for (const char* program : kBrowserPrograms) {
        if (shell.isInstalled(program)) return true;
    }
    for (const auto& folder : applicationFolders) {
        if (anyEntryHandlesHttp(folder)) return true;
    }
    return false;
}

}  // namespace orvoca
