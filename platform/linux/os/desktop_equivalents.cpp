// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/linux/os/desktop_equivalents.h"

#include <utility>

#include "platform/linux/os/web_browser.h"
#include "platform/linux/os/xdg_user_dirs.h"

namespace orvoca {
namespace {

std::string text(const std::filesystem::path& path) {
    const auto u8 = path.u8string();
    return std::string(u8.begin(), u8.end());
}

// A location in whichever file manager is there: the desktop's default first for a folder,
// then the file managers that show it; KDE's names virtual locations its own way.
std::vector<ArgumentVector> inFileManager(const std::string& location,
                                          const std::string& dolphinLocation) {
    std::vector<ArgumentVector> candidates;
    if (!location.empty() && location.front() == '/') candidates.push_back({"xdg-open", location});
    for (const char* fileManager :
         {"nautilus", "nemo", "caja", "thunar", "pcmanfm", "pcmanfm-qt"}) {
        candidates.push_back({fileManager, location});
    }
    candidates.push_back({"dolphin", dolphinLocation});
    candidates.push_back({"gio", "open", location});
    return candidates;
}

std::vector<ArgumentVector> inFileManager(const std::filesystem::path& folder) {
    return inFileManager(text(folder), text(folder));
}

}  // namespace

DesktopPlaces userDesktopPlaces() {
    return {homeFolder(), xdgUserDir("DOCUMENTS", "Documents"), programSettingsFile(),
            applicationFolders()};
}

std::vector<ArgumentVector> desktopEquivalents(SystemTarget target, const DesktopPlaces& places) {
    switch (target) {
        case SystemTarget::MyComputer:
            // The drives and the root of the file system.
            return {{"nautilus", "other-locations:///"},
                    {"nemo", "computer:///"},
                    {"caja", "computer:///"},
                    {"dolphin", "/"},
                    {"thunar", "/"},
                    {"pcmanfm", "/"},
                    {"pcmanfm-qt", "/"},
                    {"xdg-open", "/"}};
        case SystemTarget::WebBrowser:
            // xdg-open needs an address; these start the default browser on its home page.
            return {{"x-www-browser"}, {"sensible-browser"}, {"firefox-esr"},
                    {"firefox"},       {"chromium"},         {"google-chrome"}};
        case SystemTarget::ControlPanel:
            return {{"gnome-control-center"}, {"systemsettings"},
                    {"systemsettings5"},      {"xfce4-settings-manager"},
                    {"cinnamon-settings"},    {"mate-control-center"},
                    {"lxqt-config"}};
        case SystemTarget::RecycleBin:
            return inFileManager("trash:///", "trash:/");
        case SystemTarget::Network:
            return inFileManager("network:///", "remote:/");
        case SystemTarget::SharedFolders: {
            // The desktop's sharing settings, else the shares seen on the network.
            auto candidates = inFileManager("network:///", "remote:/");
            candidates.insert(candidates.begin(), {"gnome-control-center", "sharing"});
            return candidates;
        }
        case SystemTarget::TaskManager:
            return {{"gnome-system-monitor"},
                    {"plasma-systemmonitor"},
                    {"ksysguard"},
                    {"xfce4-taskmanager"},
                    {"mate-system-monitor"},
                    {"lxtask"},
                    {"qps"}};
        case SystemTarget::FileManager:
            return inFileManager(places.home);
        case SystemTarget::RegistryEditor:
            // The program's own settings take the registry's place; the default editor opens them.
            return {{"xdg-open", text(places.settingsFile)},
                    {"gio", "open", text(places.settingsFile)}};
        case SystemTarget::MyDocuments:
            return inFileManager(places.documents);
        case SystemTarget::Printers:
            return {{"system-config-printer"},
                    {"gnome-control-center", "printers"},
                    {"kcmshell6", "kcm_printer_manager"},
                    {"kcmshell5", "kcm_printer_manager"},
                    {"xdg-open", "http://localhost:631/printers/"}};
    }
    return {};
}

bool DesktopEquivalents::start(SystemTarget target) {
    // sensible-browser is there on every Debian system, with or without a browser to start.
    if (target == SystemTarget::WebBrowser && !webBrowserInstalled(shell_, places_.applications))
        return false;
    for (const auto& argv : desktopEquivalents(target, places_)) {
        if (shell_.isInstalled(argv.front())) return shell_.start(argv);
    }
    return false;
}

}  // namespace orvoca
